// Delivered packs: the pending and installed pack names, and the timed packs (".zgt") that
// become active packs (".zgp") from the day their header names.
#pragma once

#include <QString>

namespace Rtl {
class TStringList;
}

namespace XFoto::Pack::NetFiler {

// Deletes from Names (last to first) every name that Folder holds as ".zgp" or ".zgt";
// true when names remain.
bool DropPresentPacks(const QString& Folder, Rtl::TStringList* Names);

// Gives every timed pack of "<data>Pictures/" whose pack day is today or earlier (by the
// runtime's clock) the extension ".zgp", replacing an active pack of that name. Each pack
// so changed is added to Activated as "<data>Pictures/" + its file name; true when any
// was. A timed pack whose header cannot be read stays as it is.
bool ActivateTimedPacks(Rtl::TStringList* Activated);

}  // namespace XFoto::Pack::NetFiler
