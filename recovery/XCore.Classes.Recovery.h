// Published properties of a component read and written by name as text.
#pragma once

#include <QString>

namespace Rtl {
class TObject;
}

namespace XCore::Classes {

// True and the value as text when the published property exists; False (text empty) when
// it does not or reading it fails.
bool GetPropText(Rtl::TObject* Component, const QString& Name, QString& Text);
// GetPropText taken as a Boolean: "True" or a number other than 0; False otherwise.
bool GetPropBool(Rtl::TObject* Component, const QString& Name, bool& Value);
// True when the published property exists and was set from the text.
bool SetPropText(Rtl::TObject* Component, const QString& Name, const QString& Text);

}  // namespace XCore::Classes
