// The user's registry (HKEY_CURRENT_USER) as a persistent store: keys with sub-keys and
// typed values (text, integer, binary), kept in one file per user in the config folder
// ("~/.config/Brevane/registry.json"). Key paths keep their Windows form with "\".
// Every change is written to a temporary file that then replaces the store, under a lock
// and after re-reading the store, so programs writing at once lose nothing.
#pragma once

#include "Rtl.Exceptions.h"
#include "Rtl.Objects.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace Rtl {

class TStrings;

RTL_EXCEPTION(ERegistryException, Exception)

using HKEY = uintptr_t;
inline constexpr HKEY HKEY_CLASSES_ROOT = 0x80000000u;
inline constexpr HKEY HKEY_CURRENT_USER = 0x80000001u;
inline constexpr HKEY HKEY_LOCAL_MACHINE = 0x80000002u;

enum TRegDataType { rdUnknown, rdString, rdExpandString, rdInteger, rdBinary };

// Access to the keys of one root. Only HKEY_CURRENT_USER has a store here: under any other
// root no key opens.
class TRegistry : public TObject {
  RTL_CLASS(TRegistry, TObject)
public:
  HKEY RootKey() const { return fRootKey; }
  void SetRootKey(HKEY Value);

  // Opens a key: a path beginning with "\" (or any path while no key is open) is taken from
  // the root, others below the open key. With CanCreate a missing key is made with its
  // missing parents. False when the key does not exist (or cannot be made).
  bool OpenKey(const QString& Key, bool CanCreate);
  bool OpenKeyReadOnly(const QString& Key);
  void CloseKey();
  // The open key's path from the root, without leading "\"; empty when none (or the root) is open.
  const QString& CurrentPath() const { return fCurrentPath; }
  bool KeyOpen() const { return fOpen; }

  bool KeyExists(const QString& Key);
  bool CreateKey(const QString& Key);
  // Deletes the key with everything below it; false when it did not exist.
  bool DeleteKey(const QString& Key);
  bool HasSubKeys();
  // The names of the open key's sub-keys, ordered by name ignoring case (as the system
  // lists them), and of its values, in the order they were first written.
  void GetKeyNames(TStrings* Strings);
  void GetValueNames(TStrings* Strings);

  bool ValueExists(const QString& Name);
  bool DeleteValue(const QString& Name);
  TRegDataType GetDataType(const QString& Name);
  // The value's size in bytes as the system counts it (texts in UTF-16 with the closing
  // zero); -1 when it does not exist.
  int GetDataSize(const QString& Name);

  // Reads raise ERegistryException for a value of another type; ReadString answers the
  // empty text for a missing value, the others raise.
  QString ReadString(const QString& Name);
  int32_t ReadInteger(const QString& Name);
  bool ReadBool(const QString& Name);
  QByteArray ReadBinary(const QString& Name);
  // Copies up to BufSize bytes of a binary value; answers the number copied.
  int ReadBinaryData(const QString& Name, void* Buffer, int BufSize);

  // Writes raise ERegistryException when no key is open for writing or the store cannot
  // be saved.
  void WriteString(const QString& Name, const QString& Value);
  void WriteExpandString(const QString& Name, const QString& Value);
  void WriteInteger(const QString& Name, int32_t Value);
  void WriteBool(const QString& Name, bool Value);
  void WriteBinaryData(const QString& Name, const void* Buffer, int BufSize);

  // The store file of the current user.
  static QString StoreFileName();
  // Why the store file exists but cannot be used ("damaged", or why it cannot be read);
  // empty when it was read or does not exist. Such a store reads as empty.
  static QString StoreTrouble();
  // Whether that trouble is a store file written by a newer version of the program.
  static bool StoreIsNewer();
  // Writes of this thread between BeginUpdate and the matching EndUpdate (they nest) reach
  // the store file as one replacement at the last EndUpdate; the store stays locked and is
  // re-read at the first BeginUpdate, and other threads wait. EndUpdate raises
  // ERegistryException when the store cannot be saved.
  static void BeginUpdate();
  static void EndUpdate();

private:
  QString AbsolutePath(const QString& Key) const;
  bool OpenPath(const QString& Key, bool CanCreate, bool ReadOnly);
  void CheckWritable(const QString& Name) const;

  HKEY fRootKey = HKEY_CURRENT_USER;
  QString fCurrentPath;
  bool fOpen = false;
  bool fReadOnly = false;
};

}  // namespace Rtl
