#pragma once

#include "platform/kept_file.h"

#include <QString>

#include <vector>

namespace lanqing {

class DrawingPlayer;
class Editor;
class RecoveryJournal;
class UserQuestions;

// The drawings that windows which ended without a clean exit left in
// `folder`, newest first, each held so that no other window offers it
// meanwhile. The files of live windows, and whatever is not an ordinary
// "*.lqs" file, are passed over without a word.
std::vector<KeptFile> DrawingsLeftIn(const QString& folder);

// At start: each drawing a crash left brings the question, newest first.
// "恢复" plays it into `editor` (after the save question, when the picture
// there counts as changed), where it counts as changed, with its history;
// `journal` keeps it from then on and the old file goes. "放弃" deletes the
// file; an unanswered question leaves it for the next start. A file that is
// too large, foreign, damaged or cut short is reported and set aside,
// renamed with ".bad".
void OfferRecovery(const QString& folder, Editor& editor, UserQuestions& questions,
                   DrawingPlayer& player, RecoveryJournal& journal);

} // namespace lanqing
