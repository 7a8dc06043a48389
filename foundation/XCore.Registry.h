// Services for paths and files: the text macros with their expander list and the system
// folders, file and folder routines, and CRC-32 checksums of buffers and streams.
#pragma once

#include "Rtl.Registry.h"

#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <span>

namespace Rtl {
class TStream;
class TStrings;
struct TFormatSettings;
}  // namespace Rtl

namespace XCore::Registry {

// ---- Text macros ---------------------------------------------------------------------

// A function or method that takes a text and answers it with its macros resolved. Two are
// the same when code and object are.
struct TXMacroExpander {
  using TCode = QString (*)(void* Data, const QString& Text);

  TCode Code = nullptr;
  void* Data = nullptr;

  template <auto Method, class C>
  static TXMacroExpander Create(C* Object) {
    return {[](void* Data, const QString& Text) { return (static_cast<C*>(Data)->*Method)(Text); }, Object};
  }
  template <QString (*Function)(const QString&)>
  static TXMacroExpander Create() {
    return {[](void*, const QString& Text) { return Function(Text); }, nullptr};
  }

  QString operator()(const QString& Text) const { return Code(Data, Text); }
  bool operator==(const TXMacroExpander&) const = default;
};

// Adds the expander unless it is registered; answers its index.
int RegisterMacroFunction(const TXMacroExpander& Expander);
void UnregisterMacroFunction(const TXMacroExpander& Expander);
// Applies the registered expanders in order, then the built-in macros <now>, <low>, <up>,
// <short> and <reg>.
QString ExpandMacros(const QString& Text);

// The system folders by macro, each ending with "/" (empty when the system has none).
struct TXFolderMacro {
  const char* Macro;
  QString (*Folder)();
};
std::span<const TXFolderMacro> SystemFolderMacros();
// Every system-folder macro of the table replaced by its folder.
QString ExpandSystemFolderMacros(const QString& Text);

// ---- Files and folders ---------------------------------------------------------------

inline constexpr QChar PathDelimiter = u'/';

bool FileNamesEqual(const QString& A, const QString& B);
bool FileOrFolderExists(const QString& Name);
bool FolderExists(const QString& Name);
QString AddPathDelimiter(const QString& Path);
// The folder part of a file name, with its trailing delimiter.
QString ExtractFolder(const QString& FileName);
// Creates the folder and its missing parents; true when it exists afterwards.
bool ForceFolder(const QString& Folder);
// Makes the first free one of BaseFolder + Name, + Name1, + Name2 ...; empty on failure.
QString NewSubFolder(const QString& BaseFolder, const QString& Name);
void DeleteFolderSafe(const QString& Folder, bool WithContents);
bool IsFolderWritable(const QString& Folder);
// Appends the full paths of the folder's files that match Mask (with sub-folders: theirs too).
void ListFiles(const QString& Folder, const QString& Mask, Rtl::TStrings* List, bool Recursive);
void ListFilesClear(const QString& Folder, const QString& Mask, Rtl::TStrings* List, bool Recursive);
// Appends the names of the folder's sub-folders, each followed by the delimiter.
void ListSubFolders(const QString& Folder, Rtl::TStrings* List);
void ListSubFoldersClear(const QString& Folder, Rtl::TStrings* List);
// Creates the file's folder, then answers the name, or the first free one of a1.txt,
// a2.txt ...; empty when there is none.
QString UniqueFileName(const QString& FileName);
// FileName with Number before its extension (Name1.ext); FileName itself for 0.
QString NumberedFileName(const QString& FileName, int32_t Number);
bool DeleteFileForce(const QString& FileName);
// Deletes the file, trying up to 101 times 100 ms apart.
bool DeleteFileRetry(const QString& FileName);
QString FilterItem(const QString& Name, const QString& Mask);
QString FilterItemMulti(const QString& Name, const QStringList& Masks);
// Bytes as "%0.2f KB" below ThresholdKB kilobytes, else as "%0.2f MB".
QString FormatFileSize(int64_t ThresholdKB, int64_t Bytes, const Rtl::TFormatSettings& Settings);

// ---- CRC-32 --------------------------------------------------------------------------

// The CRC-32 of IEEE 802.3 (as zlib and PNG) of the bytes following those whose CRC is
// CRC; start with 0.
uint32_t CRC32Update(uint32_t CRC, const void* Buffer, size_t Length);

// Always true; resets the calling thread's error state.
bool CRC32Buffer(uint32_t& CRC, const void* Buffer, size_t Length, uint8_t RaiseNow);
// Count bytes from position Start (fewer when the stream ends first); on a stream error the
// CRC is 0 and the error state holds code 40. The stream is left after the bytes read.
bool CRC32StreamRange(uint32_t& CRC, Rtl::TStream* Stream, uint8_t RaiseNow, int64_t Count, int64_t Start);
bool CRC32Stream(uint32_t& CRC, Rtl::TStream* Stream, uint8_t RaiseNow);
// False with error code 41 when the CRC differs (code 40 when the stream cannot be read).
bool CheckCRC32Buffer(uint32_t Expected, const void* Buffer, size_t Length, uint8_t RaiseNow);
bool CheckCRC32Stream(uint32_t Expected, Rtl::TStream* Stream, uint8_t RaiseNow);

// ---- Registry values with defaults ---------------------------------------------------

class TXRegistry : public Rtl::TRegistry {
  RTL_CLASS(TXRegistry, Rtl::TRegistry)
public:
  // The value of the open key; Default when it is missing or of another type.
  int32_t ReadIntegerDef(const QString& Name, int32_t Default);
  QString ReadStringDef(const QString& Name, const QString& Default);
};

// Unit start-up and shut-down: the macro expander list.
void InitializeRegistry();
void FinalizeRegistry();

}  // namespace XCore::Registry
