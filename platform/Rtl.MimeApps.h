// The desktop's default applications for file types (the XDG MIME associations): the
// mimeapps.list files of the user's and the system's config and data folders name the
// application of a MIME type, else the mimeinfo.cache of an applications folder lists the
// applications that take it; its .desktop file in an applications folder gives its command.
#pragma once

#include <QString>

namespace Rtl {

// The MIME type a file type stands for: a MIME type as it is, the type of a file name
// extension (".jpg"), else the handler type of a URL scheme ("http": x-scheme-handler/http).
// Empty for an extension the desktop does not know.
QString MimeTypeOfFileType(const QString& FileType);

// The open command of the default application of FileType in the form a file-type key
// stores it: the program in double quotes, then its arguments, the document as the
// argument "%1". Empty when no installed application is named, or when the application's
// command would run the document itself. Nothing is run.
QString DefaultApplicationCommand(const QString& FileType);

}  // namespace Rtl
