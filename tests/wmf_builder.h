/*
 * Builds Windows metafile bytes in memory for tests. Record and RecordBytes append little-endian
 * records to an internal buffer, each a 32-bit size in 16-bit words, a function word and its
 * parameters, while Objects sets the object count the header declares. Plain wraps a copy of those
 * records with the end record and the 18-byte header, and Placeable puts the 22-byte placeable
 * header with its checksum in front of that. Neither consumes the records, so one builder can be
 * rendered both ways and still accept more records afterwards.
 */
#pragma once

#include <QByteArray>

#include <initializer_list>

namespace lanqing::test {

// Writes small Windows metafiles for the tests: records of 16-bit words,
// the plain header, and optionally the placeable header in front.
class WmfBuilder
{
  public:
    WmfBuilder& Record(quint16 function, std::initializer_list<int> words)
    {
        // The size counts the whole record in words: two for the size, one for the function, one
        // per parameter, so a one-parameter record is 4 words, 8 bytes.
        Word32(3 + static_cast<quint32>(words.size()));
        Word(function);
        // Only the low 16 bits of each int are kept, so negative coordinates go in as two's
        // complement words.
        for (int w : words)
            Word(static_cast<quint16>(w));
        return *this;
    }
    // A record whose parameters are given as raw bytes (padded to whole words).
    WmfBuilder& RecordBytes(quint16 function, QByteArray params)
    {
        // An odd byte count gets one zero byte, keeping the size in words exact.
        if (params.size() % 2)
            params.append('\0');
        Word32(3 + static_cast<quint32>(params.size() / 2));
        Word(function);
        records_.append(params);
        return *this;
    }
    WmfBuilder& Objects(int count)
    {
        objects_ = count;
        return *this;
    }

    QByteArray Plain() const
    {
        QByteArray body = records_;
        // The end record is size 3 with function 0 and no parameters.
        AppendWord32(body, 3); // end of file
        AppendWord(body, 0);
        QByteArray header;
        AppendWord(header, 1);
        AppendWord(header, 9);
        AppendWord(header, 0x0300);
        // The total length in words; with no records the body is just the 6-byte end record,
        // giving (18 + 6) / 2 = 12.
        AppendWord32(header, static_cast<quint32>((18 + body.size()) / 2));
        AppendWord(header, static_cast<quint16>(objects_));
        AppendWord32(header, 64);
        AppendWord(header, 0);
        return header + body;
    }

    QByteArray Placeable(int left, int top, int right, int bottom, int inch) const
    {
        QByteArray head;
        // The placeable header is 22 bytes: the key, a zero word, the box's four sides, units per
        // inch, a zero 32-bit value and the checksum.
        AppendWord32(head, 0x9AC6CDD7u);
        AppendWord(head, 0);
        for (int v : {left, top, right, bottom})
            AppendWord(head, static_cast<quint16>(v));
        AppendWord(head, static_cast<quint16>(inch));
        AppendWord32(head, 0);
        quint16 sum = 0;
        // The checksum XORs the ten little-endian words before it, bytes 0 to 19.
        for (int i = 0; i < 20; i += 2)
            sum ^= quint16(uchar(head[i]) | uchar(head[i + 1]) << 8);
        AppendWord(head, sum);
        return head + Plain();
    }

    // Split a 32-bit value such as a colour into the two words records carry, low word first.
    static int Lo(quint32 v) { return static_cast<int>(v & 0xFFFF); }
    static int Hi(quint32 v) { return static_cast<int>(v >> 16); }

  private:
    static void AppendWord(QByteArray& a, quint16 w)
    {
        a.append(char(w & 0xFF));
        a.append(char(w >> 8));
    }
    static void AppendWord32(QByteArray& a, quint32 v)
    {
        AppendWord(a, quint16(v & 0xFFFF));
        AppendWord(a, quint16(v >> 16));
    }
    void Word(quint16 w) { AppendWord(records_, w); }
    void Word32(quint32 v) { AppendWord32(records_, v); }

    QByteArray records_;
    // The header's object count until Objects changes it.
    int objects_ = 4;
};

} // namespace lanqing::test
