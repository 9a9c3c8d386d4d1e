#pragma once

#include "raster/canvas_watch.h"
#include "vector/vector_picture.h"

#include <QImage>

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace lanqing {

// Watches a canvas and keeps what made its present picture: every drawing
// operation, and every other write that does not bring back an earlier
// picture, as a bitmap of the pixels it changed.
//
// The canvas's states form a tree: each operation leads from the state
// before it to a new one. A write that is no drawing operation (a preview
// put back from the backup, a step undone or redone, the text window's
// preview) usually brings back a state seen before: the pixels tell which,
// by a hash of the whole picture kept up to date write by write, and the
// recorder goes back to that state, so that what the write took away is no
// longer part of the drawing. Where several states had those pixels, the one
// where the canvas's damage last started afresh wins (a preview goes back to
// its press), and otherwise the newest. The drawing is the path from the first state
// to the present one.
class VectorRecorder : public CanvasWatcher
{
  public:
    // Starts from the canvas as it is, and watches it until destroyed.
    explicit VectorRecorder(Canvas& canvas);
    ~VectorRecorder() override;
    VectorRecorder(const VectorRecorder&) = delete;
    VectorRecorder& operator=(const VectorRecorder&) = delete;

    void Drawn(const CanvasOp& op, const QRect& area) override;
    void Written(const QRect& area) override;
    void DamageReset() override { checkpoint_ = here_; }

    // What made the present picture, in order. False when the recorder
    // stopped keeping track (it outgrew its memory budget).
    bool Picture(VectorPicture* out) const;
    // Draws the picture on a white canvas of its start size: the canvas
    // again, if the picture is what it says.
    static QImage Draw(const VectorPicture& picture);

    // The memory the kept operations and bitmaps may take.
    static constexpr qint64 kBudgetBytes = qint64(512) << 20;

  private:
    struct Key
    {
        std::uint64_t hash;
        int width, height;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash
    {
        std::size_t operator()(const Key& k) const
        {
            return static_cast<std::size_t>(k.hash ^ (std::uint64_t(k.width) << 32) ^
                                            std::uint64_t(k.height));
        }
    };
    struct Node
    {
        int parent; // -1 for the first state
        int item;   // what led here from the parent
        Key key;    // the picture here
    };

    Key Here() const;
    // The shadow takes the canvas's size as a resize would (cut, or white
    // beyond), the hash following.
    void FollowSize();
    // The hash the shadow would have with the canvas's pixels of `area`, and
    // the box of the pixels that differ.
    std::uint64_t HashWith(const QRect& area, QRect* changed) const;
    void TakePixels(const QRect& area);
    QImage ChangedPixels(const QRect& box) const;
    void Add(VectorItem item, qint64 bytes);

    Canvas& canvas_;
    QImage shadow_; // the canvas as the recorder last saw it
    std::uint64_t hash_ = 0;
    QSize startSize_;
    std::vector<VectorItem> items_;
    std::vector<Node> nodes_;
    std::unordered_map<Key, int, KeyHash> states_; // the newest node of each picture
    int here_ = 0;
    int checkpoint_ = 0; // where the damage last started afresh
    qint64 bytes_ = 0;
    bool overflowed_ = false;
};

} // namespace lanqing
