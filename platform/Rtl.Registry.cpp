#include "Rtl.Registry.h"

#include "Rtl.SafeSave.h"
#include "Rtl.StringList.h"
#include "Rtl.TypInfo.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QStringList>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <memory>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace Rtl {

namespace {

constexpr QChar KeyDelimiter = u'\\';
const QString FormatName = QStringLiteral("Brevane registry");
constexpr int FormatVersion = 1;
// Why a store written by a later version of the program is not used.
const QString NewerTrouble = QStringLiteral("written by a newer version of the program");

struct TRegValue {
  QString Name;
  TRegDataType Type = rdUnknown;
  QString Text;
  uint32_t Number = 0;
  QByteArray Bytes;
  // A value of the store file this version does not understand (a type it does not know,
  // a number wider than 32 bits): hidden from readers, written back as it was read.
  QJsonValue Kept;
};

QString Fold(const QString& Path) { return Path.toCaseFolded(); }

template <class TList>
auto FindValueIn(TList& List, const QString& Name) -> decltype(List.data()) {
  const QString folded = Fold(Name);
  for (auto& value : List)
    if (Fold(value.Name) == folded) return &value;
  return nullptr;
}

struct TRegKey {
  QString Path;
  std::vector<TRegValue> Values;

  TRegValue* Find(const QString& Name) { return FindValueIn(Values, Name); }
  const TRegValue* Find(const QString& Name) const { return FindValueIn(Values, Name); }
};

// Keys by their path folded to one case: names compare ignoring case, as the system's do,
// and the map lists the sub-keys of a key in that order.
using TKeyMap = std::map<QString, TRegKey>;


QString ParentPath(const QString& Path) {
  const qsizetype last = Path.lastIndexOf(KeyDelimiter);
  return last < 0 ? QString() : Path.left(last);
}

bool IsBelow(const QString& FoldedPath, const QString& FoldedAncestor) {
  return FoldedAncestor.isEmpty() ? !FoldedPath.isEmpty() : FoldedPath.startsWith(FoldedAncestor + KeyDelimiter);
}

// ---- The file form -------------------------------------------------------------------

const char* TypeName(TRegDataType Type) {
  switch (Type) {
    case rdString: return "string";
    case rdExpandString: return "expand";
    case rdInteger: return "integer";
    case rdBinary: return "binary";
    default: return "unknown";
  }
}

TRegDataType TypeFromName(const QString& Name) {
  for (TRegDataType type : {rdString, rdExpandString, rdInteger, rdBinary})
    if (Name == QLatin1String(TypeName(type))) return type;
  return rdUnknown;
}

QJsonValue ValueData(const TRegValue& Value) {
  switch (Value.Type) {
    case rdString:
    case rdExpandString: return Value.Text;
    case rdInteger: return double(Value.Number);
    default: return QString::fromLatin1(Value.Bytes.toBase64());
  }
}

QByteArray StoreBytes(const TKeyMap& Keys) {
  QJsonArray keys;
  for (const auto& [folded, key] : Keys) {
    QJsonArray values;
    for (const TRegValue& value : key.Values)
      values.append(value.Type == rdUnknown ? value.Kept
                                            : QJsonObject{{"name", value.Name}, {"type", TypeName(value.Type)}, {"data", ValueData(value)}});
    keys.append(QJsonObject{{"path", key.Path}, {"values", values}});
  }
  const QJsonObject root{{"format", FormatName}, {"version", FormatVersion}, {"keys", keys}};
  return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

// Whether Data is what a value of Type holds: a text, or for an integer value a whole
// number that 32 bits hold.
bool DataFits(TRegDataType Type, const QJsonValue& Data) {
  if (Type == rdUnknown) return false;
  if (Type != rdInteger) return Data.isString();
  const double number = Data.toDouble();
  return Data.isDouble() && number >= double(INT32_MIN) && number <= double(UINT32_MAX) && number == std::trunc(number);
}

// A value the store does not understand is kept as it stands (Type rdUnknown), so that
// reading it gives the default and writing the store keeps it for the program that wrote it.
TRegValue ValueFromJson(const QJsonValue& Stored) {
  const QJsonObject object = Stored.toObject();
  TRegValue value;
  value.Name = object.value("name").toString();
  value.Type = TypeFromName(object.value("type").toString());
  const QJsonValue data = object.value("data");
  if (!DataFits(value.Type, data)) {
    value.Type = rdUnknown;
    value.Kept = Stored;
  } else if (value.Type == rdInteger) {
    value.Number = uint32_t(int64_t(data.toDouble()));
  } else if (value.Type == rdBinary) {
    value.Bytes = QByteArray::fromBase64(data.toString().toLatin1());
  } else {
    value.Text = data.toString();
  }
  return value;
}

void AddRootKey(TKeyMap& Keys) { Keys.try_emplace(QString(), TRegKey{}); }

enum class TStoreForm { Read, Damaged, Newer };

// The keys of a key object's entry; false when it is not laid out as this version writes it.
bool ParseKey(const QJsonValue& Entry, TKeyMap& Keys) {
  const QJsonObject object = Entry.toObject();
  const QJsonValue path = object.value("path"), values = object.value("values");
  if (!Entry.isObject() || !path.isString() || !values.isArray()) return false;
  TRegKey key{path.toString(), {}};
  for (const QJsonValue& value : values.toArray()) key.Values.push_back(ValueFromJson(value));
  Keys[Fold(key.Path)] = std::move(key);
  return true;
}

// The keys of a store file. A store of a later version is not read: this version could not
// write back what it does not know.
TStoreForm ParseStore(const QByteArray& Bytes, TKeyMap& Keys) {
  QJsonParseError error{};
  const QJsonDocument document = QJsonDocument::fromJson(Bytes, &error);
  const QJsonObject root = document.object();
  const QJsonValue version = root.value("version"), keys = root.value("keys");
  if (error.error != QJsonParseError::NoError || root.value("format").toString() != FormatName) return TStoreForm::Damaged;
  if (!version.isDouble() || version.toDouble() != std::trunc(version.toDouble()) || version.toDouble() < 1)
    return TStoreForm::Damaged;
  if (version.toDouble() > FormatVersion) return TStoreForm::Newer;
  if (!keys.isArray()) return TStoreForm::Damaged;
  for (const QJsonValue& key : keys.toArray())
    if (!ParseKey(key, Keys)) return TStoreForm::Damaged;
  AddRootKey(Keys);
  return TStoreForm::Read;
}

// ---- The store -----------------------------------------------------------------------

// What identifies one version of the store file: a replaced file is a new inode; a file
// whose mode or owner changed has a new change time.
struct TStamp {
  bool Exists = false;
  dev_t Device = 0;
  ino_t Inode = 0;
  int64_t Seconds = 0;
  int64_t Nanoseconds = 0;
  int64_t ChangeSeconds = 0;
  int64_t ChangeNanoseconds = 0;
  off_t Size = 0;

  static TStamp Of(const struct stat& Status) {
    return {true,
            Status.st_dev,
            Status.st_ino,
            Status.st_mtim.tv_sec,
            Status.st_mtim.tv_nsec,
            Status.st_ctim.tv_sec,
            Status.st_ctim.tv_nsec,
            Status.st_size};
  }
  bool operator==(const TStamp&) const = default;
};

TStamp StampOfFile(const QString& FileName) {
  struct stat status{};
  if (stat(QFile::encodeName(FileName).constData(), &status) != 0) return {};
  return TStamp::Of(status);
}

// The lock that writers of the store hold while they re-read, change and replace it.
class TWriteLock {
public:
  explicit TWriteLock(const QString& StoreFile) {
    const QByteArray name = QFile::encodeName(StoreFile + QStringLiteral(".lock"));
    fHandle = open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fHandle < 0) throw ERegistryException(QStringLiteral("Cannot lock the registry: %1").arg(QString::fromLocal8Bit(strerror(errno))));
    while (flock(fHandle, LOCK_EX) != 0 && errno == EINTR) {}
  }
  ~TWriteLock() { close(fHandle); }
  TWriteLock(const TWriteLock&) = delete;
  TWriteLock& operator=(const TWriteLock&) = delete;

private:
  int fHandle = -1;
};

// The process's view of the store file: read again whenever the file has been replaced
// since, by this process or another one.
class TStore {
public:
  template <class Query>
  auto Read(Query&& Ask) {
    std::lock_guard guard(fMutex);
    if (fUpdates > 0) return Ask(std::as_const(fPending));
    Refresh(TRegistry::StoreFileName());
    return Ask(std::as_const(fKeys));
  }

  // Why the store file stands but cannot be used; empty when it was read or does not exist.
  QString Trouble() {
    std::lock_guard guard(fMutex);
    if (fUpdates == 0) Refresh(TRegistry::StoreFileName());
    if (!fUnreadable.isEmpty()) return fUnreadable;
    return fDamaged ? QStringLiteral("damaged") : QString();
  }

  // Runs Change on the keys; when it answers true, the changed keys replace the store file
  // (inside an update: when the update ends).
  template <class Change>
  void Write(Change&& Apply) {
    std::lock_guard guard(fMutex);
    if (fUpdates > 0) {
      TKeyMap changed = fPending;
      if (!Apply(changed)) return;
      fPending = std::move(changed);
      fPendingChanged = true;
      return;
    }
    const QString fileName = LockedFile();
    TWriteLock lock(fileName);
    RefreshForWriting(fileName);
    TKeyMap changed = fKeys;
    if (!Apply(changed)) return;
    Save(fileName, changed);
    fKeys = std::move(changed);
  }

  // From the first BeginUpdate to the last EndUpdate the calling thread holds the store and
  // its file lock; the store is re-read at the start and written once at the end.
  void BeginUpdate() {
    fMutex.lock();
    if (fUpdates++ > 0) return;
    try {
      const QString fileName = LockedFile();
      fUpdateLock = std::make_unique<TWriteLock>(fileName);
      RefreshForWriting(fileName);
      fPending = fKeys;
      fPendingChanged = false;
    } catch (...) {
      EndUpdating();
      throw;
    }
  }

  void EndUpdate() {
    if (fUpdates > 1) {
      --fUpdates;
      fMutex.unlock();
      return;
    }
    try {
      if (fPendingChanged) {
        Save(fFileName, fPending);
        fKeys = std::move(fPending);
      }
    } catch (...) {
      EndUpdating();
      throw;
    }
    EndUpdating();
  }

private:
  // The store file, its folder made.
  static QString LockedFile() {
    const QString fileName = TRegistry::StoreFileName();
    if (!QDir().mkpath(FolderOf(fileName))) throw ERegistryException(QStringLiteral("Cannot create the registry folder"));
    return fileName;
  }

  void EndUpdating() {
    fUpdates = 0;
    fUpdateLock.reset();
    fPending.clear();
    fPendingChanged = false;
    fMutex.unlock();
  }

  static QString FolderOf(const QString& FileName) { return FileName.left(FileName.lastIndexOf(u'/')); }

  void Refresh(const QString& FileName) {
    if (FileName == fFileName && StampOfFile(FileName) == fStamp) return;
    fFileName = FileName;
    Load();
  }

  // Only a store that does not exist is empty; one that exists but cannot be read (no
  // rights, a folder in its place, a failing disk, a later version's form) is read as empty
  // but refuses writes, and is read again at the next access.
  void Load() {
    fKeys.clear();
    fStamp = {};
    fDamaged = false;
    fUnreadable.clear();
    // Not blocking: a pipe in the store's place is refused instead of waited on.
    const int handle = open(QFile::encodeName(fFileName).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (handle < 0 && errno != ENOENT) fUnreadable = QString::fromLocal8Bit(strerror(errno));
    if (handle >= 0) {
      struct stat status{};
      QByteArray bytes;
      if (fstat(handle, &status) != 0 || !S_ISREG(status.st_mode)) fUnreadable = QStringLiteral("not a file");
      else if (!ReadAll(handle, bytes)) fUnreadable = QString::fromLocal8Bit(strerror(errno));
      else fStamp = TStamp::Of(status);
      close(handle);
      if (fUnreadable.isEmpty()) {
        const TStoreForm form = ParseStore(bytes, fKeys);
        fDamaged = form == TStoreForm::Damaged;
        if (form == TStoreForm::Newer) fUnreadable = NewerTrouble;
      }
      if (fDamaged || !fUnreadable.isEmpty()) fKeys.clear();
    }
    AddRootKey(fKeys);
  }

  static bool ReadAll(int Handle, QByteArray& Bytes) {
    char buffer[65536];
    for (ssize_t count; (count = read(Handle, buffer, sizeof buffer)) != 0;) {
      if (count < 0) {
        if (errno == EINTR) continue;
        return false;
      }
      Bytes.append(buffer, count);
    }
    return true;
  }

  // Reads the store again for a change; a store that cannot be read is left as it is.
  void RefreshForWriting(const QString& FileName) {
    Refresh(FileName);
    if (!fUnreadable.isEmpty())
      throw ERegistryException(QStringLiteral("Cannot read the registry %1: %2").arg(FileName, fUnreadable));
  }

  void Save(const QString& FileName, const TKeyMap& Keys) {
    // A damaged store is kept aside instead of being overwritten.
    if (fDamaged && KeepAside(FileName, QStringLiteral(".damaged")).isEmpty())
      throw ERegistryException(QStringLiteral("Cannot keep the damaged registry aside: %1").arg(FileName));
    if (!SaveBytesSafely(FileName, TSaveKind::Private, StoreBytes(Keys)))
      throw ERegistryException(QStringLiteral("Cannot save the registry: %1").arg(FileName));
    fDamaged = false;
    fStamp = StampOfFile(FileName);
  }

  std::recursive_mutex fMutex;
  QString fFileName;
  TStamp fStamp;
  TKeyMap fKeys;
  bool fDamaged = false;
  QString fUnreadable;  // why the store file could not be read; empty when it could
  int fUpdates = 0;  // nested updates of the thread holding the mutex
  std::unique_ptr<TWriteLock> fUpdateLock;
  TKeyMap fPending;  // the keys as the running update leaves them
  bool fPendingChanged = false;
};

TStore& Store() {
  static TStore store;
  return store;
}

// "a\\b\" and "\a\b" become "a\b".
QString NormalPath(const QString& Path) {
  return Path.split(KeyDelimiter, Qt::SkipEmptyParts).join(KeyDelimiter);
}

QString JoinPath(const QString& Base, const QString& Relative) {
  return Base.isEmpty() ? Relative : Relative.isEmpty() ? Base : Base + KeyDelimiter + Relative;
}

bool KeyInStore(const QString& Path) {
  return Store().Read([&](const TKeyMap& Keys) { return Keys.count(Fold(Path)) > 0; });
}

// Adds the key and its missing parents; true when one was added.
bool AddKey(TKeyMap& Keys, const QString& Path) {
  if (Path.isEmpty() || Keys.count(Fold(Path))) return false;
  AddKey(Keys, ParentPath(Path));
  Keys[Fold(Path)] = TRegKey{Path, {}};
  return true;
}

// The value of the key, copied out of the store; Type rdUnknown when missing.
TRegValue FindValue(const QString& Path, const QString& Name) {
  return Store().Read([&](const TKeyMap& Keys) {
    const auto key = Keys.find(Fold(Path));
    if (key == Keys.end()) return TRegValue{};
    const TRegValue* value = key->second.Find(Name);
    return value ? *value : TRegValue{};
  });
}

[[noreturn]] void RaiseGetDataFailed(const QString& Name) {
  throw ERegistryException(QStringLiteral("Failed to get data for '%1'").arg(Name));
}

[[noreturn]] void RaiseInvalidType(const QString& Name) {
  throw ERegistryException(QStringLiteral("Invalid data type for '%1'").arg(Name));
}

}  // namespace

// ---- TRegistry -------------------------------------------------------------------------

void TRegistry::BeginUpdate() { Store().BeginUpdate(); }
void TRegistry::EndUpdate() { Store().EndUpdate(); }

QString TRegistry::StoreTrouble() { return Store().Trouble(); }

bool TRegistry::StoreIsNewer() { return StoreTrouble() == NewerTrouble; }

QString TRegistry::StoreFileName() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Brevane/registry.json");
}

void TRegistry::SetRootKey(HKEY Value) {
  CloseKey();
  fRootKey = Value;
}

QString TRegistry::AbsolutePath(const QString& Key) const {
  const bool fromRoot = Key.startsWith(KeyDelimiter) || !fOpen;
  return NormalPath(fromRoot ? Key : JoinPath(fCurrentPath, Key));
}

bool TRegistry::OpenPath(const QString& Key, bool CanCreate, bool ReadOnly) {
  if (fRootKey != HKEY_CURRENT_USER) return false;
  const QString path = AbsolutePath(Key);
  bool exists = KeyInStore(path);
  if (!exists && CanCreate) exists = CreateKey(Key);
  if (!exists) return false;
  fCurrentPath = path;
  fOpen = true;
  fReadOnly = ReadOnly;
  return true;
}

bool TRegistry::OpenKey(const QString& Key, bool CanCreate) { return OpenPath(Key, CanCreate, false); }

bool TRegistry::OpenKeyReadOnly(const QString& Key) { return OpenPath(Key, false, true); }

void TRegistry::CloseKey() {
  fCurrentPath.clear();
  fOpen = false;
  fReadOnly = false;
}

bool TRegistry::KeyExists(const QString& Key) { return fRootKey == HKEY_CURRENT_USER && KeyInStore(AbsolutePath(Key)); }

bool TRegistry::CreateKey(const QString& Key) {
  if (fRootKey != HKEY_CURRENT_USER) return false;
  const QString path = AbsolutePath(Key);
  try {
    Store().Write([&](TKeyMap& Keys) { return AddKey(Keys, path); });
  } catch (const ERegistryException&) {
    return false;
  }
  return KeyInStore(path);
}

bool TRegistry::DeleteKey(const QString& Key) {
  const QString path = AbsolutePath(Key);
  if (fRootKey != HKEY_CURRENT_USER || path.isEmpty()) return false;
  bool deleted = false;
  try {
    Store().Write([&](TKeyMap& Keys) {
      const QString folded = Fold(path);
      deleted = Keys.erase(folded) > 0;
      std::erase_if(Keys, [&](const auto& Entry) { return IsBelow(Entry.first, folded); });
      return deleted;
    });
  } catch (const ERegistryException&) {
    return false;
  }
  return deleted;
}

bool TRegistry::HasSubKeys() {
  TStringList* names = New<TStringList>();
  GetKeyNames(names);
  const bool result = names->Count() > 0;
  names->Free();
  return result;
}

void TRegistry::GetKeyNames(TStrings* Strings) {
  Strings->Clear();
  if (!fOpen) return;
  const QStringList names = Store().Read([&](const TKeyMap& Keys) {
    QStringList result;
    const QString folded = Fold(fCurrentPath);
    for (const auto& [path, key] : Keys)
      if (!path.isEmpty() && Fold(ParentPath(key.Path)) == folded) result.append(key.Path.mid(key.Path.lastIndexOf(KeyDelimiter) + 1));
    return result;
  });
  for (const QString& name : names) Strings->Add(name);
}

void TRegistry::GetValueNames(TStrings* Strings) {
  Strings->Clear();
  if (!fOpen) return;
  const QStringList names = Store().Read([&](const TKeyMap& Keys) {
    QStringList result;
    const auto key = Keys.find(Fold(fCurrentPath));
    if (key != Keys.end())
      for (const TRegValue& value : key->second.Values)
        if (value.Type != rdUnknown) result.append(value.Name);
    return result;
  });
  for (const QString& name : names) Strings->Add(name);
}

bool TRegistry::ValueExists(const QString& Name) { return GetDataType(Name) != rdUnknown; }

TRegDataType TRegistry::GetDataType(const QString& Name) { return fOpen ? FindValue(fCurrentPath, Name).Type : rdUnknown; }

int TRegistry::GetDataSize(const QString& Name) {
  if (!fOpen) return -1;
  const TRegValue value = FindValue(fCurrentPath, Name);
  switch (value.Type) {
    case rdString:
    case rdExpandString: return int((value.Text.size() + 1) * 2);
    case rdInteger: return 4;
    case rdBinary: return int(value.Bytes.size());
    default: return -1;
  }
}

bool TRegistry::DeleteValue(const QString& Name) {
  if (!fOpen || fReadOnly) return false;
  bool deleted = false;
  try {
    Store().Write([&](TKeyMap& Keys) {
      const auto key = Keys.find(Fold(fCurrentPath));
      if (key == Keys.end()) return false;
      const QString folded = Fold(Name);
      deleted = std::erase_if(key->second.Values, [&](const TRegValue& Value) { return Fold(Value.Name) == folded; }) > 0;
      return deleted;
    });
  } catch (const ERegistryException&) {
    return false;
  }
  return deleted;
}

QString TRegistry::ReadString(const QString& Name) {
  const TRegValue value = fOpen ? FindValue(fCurrentPath, Name) : TRegValue{};
  if (value.Type == rdUnknown) return {};
  if (value.Type != rdString && value.Type != rdExpandString) RaiseInvalidType(Name);
  return value.Text;
}

int32_t TRegistry::ReadInteger(const QString& Name) {
  const TRegValue value = fOpen ? FindValue(fCurrentPath, Name) : TRegValue{};
  if (value.Type == rdUnknown) RaiseGetDataFailed(Name);
  if (value.Type != rdInteger) RaiseInvalidType(Name);
  return int32_t(value.Number);
}

bool TRegistry::ReadBool(const QString& Name) { return ReadInteger(Name) != 0; }

QByteArray TRegistry::ReadBinary(const QString& Name) {
  const TRegValue value = fOpen ? FindValue(fCurrentPath, Name) : TRegValue{};
  if (value.Type == rdUnknown) RaiseGetDataFailed(Name);
  if (value.Type != rdBinary) RaiseInvalidType(Name);
  return value.Bytes;
}

int TRegistry::ReadBinaryData(const QString& Name, void* Buffer, int BufSize) {
  const QByteArray bytes = ReadBinary(Name);
  const int count = std::min(int(bytes.size()), std::max(BufSize, 0));
  if (count > 0) memcpy(Buffer, bytes.constData(), size_t(count));
  return count;
}

void TRegistry::CheckWritable(const QString& Name) const {
  if (!fOpen || fReadOnly) throw ERegistryException(QStringLiteral("Failed to set data for '%1'").arg(Name));
}

namespace {

// Replaces (or adds, at the end) the value of the key at Path; the key must still exist.
void StoreValue(const QString& Path, TRegValue Value) {
  Store().Write([&](TKeyMap& Keys) {
    const auto key = Keys.find(Fold(Path));
    if (key == Keys.end()) throw ERegistryException(QStringLiteral("Failed to set data for '%1'").arg(Value.Name));
    if (TRegValue* old = key->second.Find(Value.Name)) {
      Value.Name = old->Name;
      *old = std::move(Value);
    } else {
      key->second.Values.push_back(std::move(Value));
    }
    return true;
  });
}

}  // namespace

void TRegistry::WriteString(const QString& Name, const QString& Value) {
  CheckWritable(Name);
  StoreValue(fCurrentPath, {Name, rdString, Value, 0, {}});
}

void TRegistry::WriteExpandString(const QString& Name, const QString& Value) {
  CheckWritable(Name);
  StoreValue(fCurrentPath, {Name, rdExpandString, Value, 0, {}});
}

void TRegistry::WriteInteger(const QString& Name, int32_t Value) {
  CheckWritable(Name);
  StoreValue(fCurrentPath, {Name, rdInteger, {}, uint32_t(Value), {}});
}

void TRegistry::WriteBool(const QString& Name, bool Value) { WriteInteger(Name, Value ? 1 : 0); }

void TRegistry::WriteBinaryData(const QString& Name, const void* Buffer, int BufSize) {
  CheckWritable(Name);
  StoreValue(fCurrentPath, {Name, rdBinary, {}, 0, QByteArray(static_cast<const char*>(Buffer), std::max(BufSize, 0))});
}

RTL_CLASS_IMPL(TRegistry)

}  // namespace Rtl
