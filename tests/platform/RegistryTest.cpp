#include "Rtl.Registry.h"

#include "Rtl.StringList.h"
#include "UserEnvironment.h"
#include "../support/FileModes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <functional>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace Rtl;

namespace {

class Registry : public UserEnvironment {
protected:
  void SetUp() override {
    UserEnvironment::SetUp();
    fRegistry = MakeOwned<TRegistry>();
  }

  QStringList KeyNames() {
    TOwned<TStringList> names = MakeOwned<TStringList>();
    fRegistry->GetKeyNames(names.get());
    return Lines(names.get());
  }

  QStringList ValueNames() {
    TOwned<TStringList> names = MakeOwned<TStringList>();
    fRegistry->GetValueNames(names.get());
    return Lines(names.get());
  }

  static QStringList Lines(TStrings* Strings) {
    QStringList result;
    for (int i = 0; i < Strings->Count(); ++i) result.append(Strings->Strings(i));
    return result;
  }

  // What another process reads of a value.
  static QString ReadInPeer(const QString& Key, const QString& Name) {
    QProcess peer;
    peer.start(QStringLiteral(REGISTRY_PEER), {QStringLiteral("read"), Key, Name});
    peer.waitForFinished(30000);
    return QString::fromUtf8(peer.readAllStandardOutput()).trimmed();
  }

  TOwned<TRegistry> fRegistry;
};

TEST_F(Registry, TypedValuesPersistForOtherProcesses) {
  ASSERT_TRUE(fRegistry->OpenKey(QStringLiteral("Software\\Brevane\\Test"), true));
  fRegistry->WriteString(QStringLiteral("Text"), QStringLiteral("Grüße \\ \"x\""));
  fRegistry->WriteInteger(QStringLiteral("Number"), -7);
  const char bytes[] = {0, 1, char(0xFF)};
  fRegistry->WriteBinaryData(QStringLiteral("Blob"), bytes, 3);

  EXPECT_EQ(ReadInPeer(QStringLiteral("Software\\Brevane\\Test"), QStringLiteral("text")), QStringLiteral("1 Grüße \\ \"x\""));
  EXPECT_EQ(ReadInPeer(QStringLiteral("Software\\Brevane\\Test"), QStringLiteral("Number")), QStringLiteral("3 -7"));
  EXPECT_EQ(ReadInPeer(QStringLiteral("Software\\Brevane\\Test"), QStringLiteral("Blob")), QStringLiteral("4 0001ff"));
  EXPECT_EQ(ReadInPeer(QStringLiteral("Software\\Brevane\\Test"), QStringLiteral("Missing")), QStringLiteral("-"));

  const QFileInfo store(TRegistry::StoreFileName());
  EXPECT_EQ(store.absolutePath(), HomePath(QStringLiteral(".config/Brevane")));
  EXPECT_EQ(store.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther), 0);
}

TEST_F(Registry, KeysOpenRelativeOrFromTheRootAndIgnoreCase) {
  EXPECT_FALSE(fRegistry->OpenKey(QStringLiteral("Software\\Brevane"), false));
  ASSERT_TRUE(fRegistry->OpenKey(QStringLiteral("\\Software\\Brevane\\"), true));
  EXPECT_EQ(fRegistry->CurrentPath(), QStringLiteral("Software\\Brevane"));
  ASSERT_TRUE(fRegistry->OpenKey(QStringLiteral("Vorn"), true));
  EXPECT_EQ(fRegistry->CurrentPath(), QStringLiteral("Software\\Brevane\\Vorn"));
  fRegistry->WriteInteger(QStringLiteral("LgID"), 9);

  ASSERT_TRUE(fRegistry->OpenKeyReadOnly(QStringLiteral("\\SOFTWARE\\brevane\\VORN")));
  EXPECT_EQ(fRegistry->ReadInteger(QStringLiteral("lgid")), 9);
  EXPECT_THROW(fRegistry->WriteInteger(QStringLiteral("LgID"), 1), ERegistryException);
  EXPECT_FALSE(fRegistry->DeleteValue(QStringLiteral("LgID")));

  fRegistry->CloseKey();
  EXPECT_THROW(fRegistry->WriteInteger(QStringLiteral("LgID"), 1), ERegistryException);
  EXPECT_TRUE(fRegistry->KeyExists(QStringLiteral("Software\\Brevane")));

  fRegistry->SetRootKey(HKEY_LOCAL_MACHINE);
  EXPECT_FALSE(fRegistry->OpenKey(QStringLiteral("Software"), true));
}

TEST_F(Registry, ListsSubKeysByNameAndValuesInWritingOrder) {
  ASSERT_TRUE(fRegistry->OpenKey(QStringLiteral("Software\\List"), true));
  for (const char* name : {"Item2", "Item10", "item1", "Item0"}) ASSERT_TRUE(fRegistry->CreateKey(QString::fromLatin1(name)));
  ASSERT_TRUE(fRegistry->CreateKey(QStringLiteral("Item1\\Deeper")));
  for (const char* name : {"b", "A", "c"}) fRegistry->WriteString(QString::fromLatin1(name), {});
  fRegistry->WriteString(QStringLiteral("a"), QStringLiteral("again"));

  EXPECT_EQ(KeyNames(), (QStringList{"Item0", "item1", "Item10", "Item2"}));
  EXPECT_EQ(ValueNames(), (QStringList{"b", "A", "c"}));
  EXPECT_EQ(fRegistry->ReadString(QStringLiteral("A")), QStringLiteral("again"));
  EXPECT_TRUE(fRegistry->HasSubKeys());
}

TEST_F(Registry, DeletingAKeyTakesEverythingBelowIt) {
  ASSERT_TRUE(fRegistry->OpenKey(QStringLiteral("Software\\Tree\\Branch\\Leaf"), true));
  fRegistry->WriteInteger(QStringLiteral("x"), 1);
  ASSERT_TRUE(fRegistry->CreateKey(QStringLiteral("\\Software\\TreeHouse")));

  EXPECT_TRUE(fRegistry->DeleteKey(QStringLiteral("\\Software\\Tree")));
  EXPECT_FALSE(fRegistry->KeyExists(QStringLiteral("\\Software\\Tree\\Branch\\Leaf")));
  EXPECT_TRUE(fRegistry->KeyExists(QStringLiteral("\\Software\\TreeHouse")));
  EXPECT_FALSE(fRegistry->DeleteKey(QStringLiteral("\\Software\\Tree")));
  // The open key went with it: its values are gone and it takes no new ones.
  EXPECT_FALSE(fRegistry->ValueExists(QStringLiteral("x")));
  EXPECT_THROW(fRegistry->WriteInteger(QStringLiteral("x"), 2), ERegistryException);
}

TEST_F(Registry, ReadsCheckTheValueType) {
  ASSERT_TRUE(fRegistry->OpenKey(QStringLiteral("Software\\Types"), true));
  fRegistry->WriteString(QStringLiteral("Text"), QStringLiteral("12"));
  fRegistry->WriteInteger(QStringLiteral("Number"), 12);

  EXPECT_EQ(fRegistry->GetDataType(QStringLiteral("Text")), rdString);
  EXPECT_EQ(fRegistry->GetDataSize(QStringLiteral("Text")), 6);
  EXPECT_EQ(fRegistry->GetDataSize(QStringLiteral("Missing")), -1);
  EXPECT_THROW(fRegistry->ReadInteger(QStringLiteral("Text")), ERegistryException);
  EXPECT_THROW(fRegistry->ReadString(QStringLiteral("Number")), ERegistryException);
  EXPECT_THROW(fRegistry->ReadInteger(QStringLiteral("Missing")), ERegistryException);
  EXPECT_EQ(fRegistry->ReadString(QStringLiteral("Missing")), QString());
  EXPECT_TRUE(fRegistry->ReadBool(QStringLiteral("Number")));
  EXPECT_TRUE(fRegistry->DeleteValue(QStringLiteral("Text")));
  EXPECT_FALSE(fRegistry->ValueExists(QStringLiteral("Text")));
}

TEST_F(Registry, ProgramsWritingAtOnceLoseNothing) {
  const QString key = QStringLiteral("Software\\Shared");
  constexpr int Count = 40;
  std::vector<std::unique_ptr<QProcess>> peers;
  for (const char* prefix : {"first", "second"}) {
    peers.push_back(std::make_unique<QProcess>());
    peers.back()->start(QStringLiteral(REGISTRY_PEER), {QStringLiteral("write"), key, QString::fromLatin1(prefix), QString::number(Count)});
  }
  ASSERT_TRUE(fRegistry->OpenKey(key, true));
  for (int n = 0; n < Count; ++n) fRegistry->WriteInteger(QStringLiteral("own%1").arg(n), n);
  for (const std::unique_ptr<QProcess>& peer : peers) {
    EXPECT_TRUE(peer->waitForFinished(60000));
    EXPECT_EQ(peer->exitCode(), 0);
  }
  EXPECT_EQ(ValueNames().size(), 3 * Count);
  EXPECT_EQ(fRegistry->ReadInteger(QStringLiteral("second39")), 39);
}

TEST_F(Registry, ADamagedStoreIsKeptAsideAndReplaced) {
  const QString fileName = TRegistry::StoreFileName();
  ASSERT_TRUE(fRegistry->OpenKey(QStringLiteral("Software\\Good"), true));
  fRegistry->WriteInteger(QStringLiteral("x"), 1);
  QFile file(fileName);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("{ not a store");
  file.close();

  TOwned<TRegistry> other = MakeOwned<TRegistry>();
  EXPECT_FALSE(other->OpenKey(QStringLiteral("Software\\Good"), false));
  EXPECT_EQ(TRegistry::StoreTrouble(), QStringLiteral("damaged"));
  ASSERT_TRUE(other->OpenKey(QStringLiteral("Software\\New"), true));
  other->WriteInteger(QStringLiteral("y"), 2);
  QFile damaged(fileName + QStringLiteral(".damaged"));
  ASSERT_TRUE(damaged.open(QIODevice::ReadOnly));
  EXPECT_EQ(damaged.readAll(), QByteArray("{ not a store"));
  EXPECT_EQ(other->ReadInteger(QStringLiteral("y")), 2);
}

namespace {

QByteArray StoreBytes(const QString& FileName) {
  QFile file(FileName);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

// A store a later version wrote is left to that version: it reads as empty, refuses writes
// and says why. A store of this version whose keys are laid out otherwise is damaged: the
// next write keeps it aside.
TEST_F(Registry, AStoreOfALaterVersionIsLeftAsItIsAndOneLaidOutOtherwiseIsKeptAside) {
  const QString fileName = TRegistry::StoreFileName();
  const QByteArray good = R"("values": [{"name": "x", "type": "integer", "data": 1}])";
  const struct {
    const char* What;
    QByteArray Bytes;
    bool Later;
  } cases[] = {
      {"version 2", R"({"format": "Brevane registry", "version": 2, "keys": [{"path": "Software\\Good", )" + good +
                        R"(, "owner": "x"}], "since": 2})", true},
      {"keys as an object", R"({"format": "Brevane registry", "version": 1, "keys": {"Software\\Good": {)" + good + "}}}",
       false},
      {"values as an object",
       R"({"format": "Brevane registry", "version": 1, "keys": [{"path": "Software\\Good", "values": {"x": 1}}]})", false},
      {"a key that is no object", R"({"format": "Brevane registry", "version": 1, "keys": ["Software\\Good"]})", false},
      {"no version", R"({"format": "Brevane registry", "keys": [{"path": "Software\\Good", )" + good + "}]}", false},
  };
  ASSERT_TRUE(QDir().mkpath(QFileInfo(fileName).absolutePath()));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    QFile::remove(fileName + QStringLiteral(".damaged"));
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(c.Bytes);
    file.close();
    TOwned<TRegistry> other = MakeOwned<TRegistry>();
    EXPECT_FALSE(other->OpenKey(QStringLiteral("Software\\Good"), false));
    if (c.Later) {
      EXPECT_TRUE(TRegistry::StoreTrouble().contains(QStringLiteral("newer"))) << TRegistry::StoreTrouble().toStdString();
      ASSERT_TRUE(other->OpenKey(QString(), false));
      EXPECT_THROW(other->WriteInteger(QStringLiteral("y"), 2), ERegistryException);
      EXPECT_EQ(StoreBytes(fileName), c.Bytes);
    } else {
      EXPECT_EQ(TRegistry::StoreTrouble(), QStringLiteral("damaged"));
      ASSERT_TRUE(other->OpenKey(QStringLiteral("Software\\New"), true));
      other->WriteInteger(QStringLiteral("y"), 2);
      EXPECT_EQ(StoreBytes(fileName + QStringLiteral(".damaged")), c.Bytes);
      EXPECT_EQ(other->ReadInteger(QStringLiteral("y")), 2);
    }
  }
}

// Only a missing store is empty: one that exists but cannot be read refuses every write
// and stays as it is.
TEST_F(Registry, AStoreThatExistsButCannotBeReadRefusesWritesAndStaysAsItIs) {
  const QString fileName = TRegistry::StoreFileName();
  ASSERT_TRUE(fRegistry->OpenKey(QStringLiteral("Software\\Good"), true));
  fRegistry->WriteInteger(QStringLiteral("x"), 1);
  const QByteArray stored = StoreBytes(fileName);
  ASSERT_FALSE(stored.isEmpty());
  const QByteArray path = QFile::encodeName(fileName);
  const struct {
    const char* What;
    std::function<void()> Arrange;
    std::function<void()> Restore;
    std::function<bool()> Unchanged;
  } cases[] = {
      {"no rights to read it", [&] { ::chmod(path.constData(), 0); }, [&] { ::chmod(path.constData(), 0600); },
       [&] { return StoreBytes(fileName) == stored; }},
      {"a folder in its place", [&] { QFile::rename(fileName, fileName + ".kept"); QDir().mkdir(fileName); },
       [&] { QDir().rmdir(fileName); QFile::rename(fileName + ".kept", fileName); },
       [&] { return QFileInfo(fileName).isDir(); }},
      {"a pipe in its place", [&] { QFile::rename(fileName, fileName + ".kept"); ::mkfifo(path.constData(), 0600); },
       [&] { QFile::remove(fileName); QFile::rename(fileName + ".kept", fileName); },
       [&] { struct stat status {}; return ::lstat(path.constData(), &status) == 0 && S_ISFIFO(status.st_mode); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    c.Arrange();
    {
      TModesBindTheThread bound;
      TOwned<TRegistry> other = MakeOwned<TRegistry>();
      EXPECT_FALSE(other->OpenKey(QStringLiteral("Software\\New"), true));
      ASSERT_TRUE(other->OpenKey(QString(), false));
      EXPECT_THROW(other->WriteInteger(QStringLiteral("y"), 2), ERegistryException);
      EXPECT_FALSE(TRegistry::StoreTrouble().isEmpty());
    }
    EXPECT_TRUE(c.Unchanged());
    c.Restore();
    TOwned<TRegistry> later = MakeOwned<TRegistry>();
    ASSERT_TRUE(later->OpenKey(QStringLiteral("Software\\Good"), false));
    EXPECT_EQ(later->ReadInteger(QStringLiteral("x")), 1);
    EXPECT_EQ(TRegistry::StoreTrouble(), QString());
  }
}

// Numbers no integer value can hold are left out of a store read from disk, so that a
// reader gets its default; the values beside them stay.
TEST_F(Registry, NumbersOutOfRangeReadAsMissing) {
  const struct {
    const char* Data;
    bool Kept;
    int32_t Value;
  } cases[] = {
      {"1e300", false, 0},  {"-1e300", false, 0}, {"4294967296", false, 0}, {"-2147483649", false, 0},
      {"1.5", false, 0},    {"4294967295", true, -1}, {"-2147483648", true, INT32_MIN}, {"42", true, 42},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Data);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(TRegistry::StoreFileName()).path()));
    QFile file(TRegistry::StoreFileName());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QByteArray(R"({"format": "Brevane registry", "version": 1, "keys": [{"path": "Software\\N", "values": [)") +
               R"({"name": "n", "type": "integer", "data": )" + c.Data + "}, " +
               R"({"name": "s", "type": "string", "data": "beside"}]}]})");
    file.close();
    TOwned<TRegistry> reader = MakeOwned<TRegistry>();
    ASSERT_TRUE(reader->OpenKeyReadOnly(QStringLiteral("Software\\N")));
    EXPECT_EQ(reader->ValueExists(QStringLiteral("n")), c.Kept);
    if (c.Kept) EXPECT_EQ(reader->ReadInteger(QStringLiteral("n")), c.Value);
    EXPECT_EQ(reader->ReadString(QStringLiteral("s")), QStringLiteral("beside"));
  }
}

// Values another version of the programs wrote (a type this one does not know, a number
// wider than 32 bits, data of another kind) read as missing, and survive every write of
// other values as they were stored; a value written under such a name replaces it.
TEST_F(Registry, ValuesThisVersionDoesNotUnderstandSurviveOtherWrites) {
  const QByteArray foreign[] = {
      R"({"name": "q", "type": "qword", "data": 5})",
      R"({"name": "wide", "type": "integer", "data": 4294967296})",
      R"({"name": "wider", "type": "integer", "data": 9007199254740993})",
      R"({"name": "half", "type": "integer", "data": 1.5})",
      R"({"name": "textnumber", "type": "string", "data": 7})",
      R"({"name": "multi", "type": "multi", "data": ["a", "b"], "note": "kept"})",
      R"("not a value at all")",
  };
  QByteArray values;
  for (const QByteArray& value : foreign) values += value + ", ";
  ASSERT_TRUE(QDir().mkpath(QFileInfo(TRegistry::StoreFileName()).path()));
  QFile file(TRegistry::StoreFileName());
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(R"({"format": "Brevane registry", "version": 1, "keys": [{"path": "Software\\N", "values": [)" + values +
             R"({"name": "s", "type": "string", "data": "beside"}]}]})");
  file.close();
  const auto storedValues = [] {
    const QJsonArray keys = QJsonDocument::fromJson(StoreBytes(TRegistry::StoreFileName())).object()["keys"].toArray();
    for (const QJsonValue& key : keys)
      if (key.toObject()["path"] == "Software\\N") return key.toObject()["values"].toArray();
    return QJsonArray();
  };

  ASSERT_TRUE(fRegistry->OpenKey(QStringLiteral("Software\\N"), false));
  EXPECT_EQ(ValueNames(), QStringList{"s"});
  EXPECT_FALSE(fRegistry->ValueExists(QStringLiteral("wide")));
  fRegistry->WriteString(QStringLiteral("s"), QStringLiteral("changed"));
  ASSERT_TRUE(fRegistry->OpenKey(QStringLiteral("\\Software\\Other"), true));
  fRegistry->WriteInteger(QStringLiteral("x"), 1);

  const QJsonArray stored = storedValues();
  ASSERT_EQ(stored.size(), int(std::size(foreign)) + 1);
  for (int i = 0; i < int(std::size(foreign)); ++i)
    EXPECT_EQ(stored[i], QJsonDocument::fromJson("[" + foreign[i] + "]").array()[0]) << foreign[i].constData();

  ASSERT_TRUE(fRegistry->OpenKey(QStringLiteral("\\Software\\N"), false));
  fRegistry->WriteInteger(QStringLiteral("WIDE"), 3);
  EXPECT_EQ(fRegistry->ReadInteger(QStringLiteral("wide")), 3);
  EXPECT_EQ(storedValues().size(), int(std::size(foreign)) + 1);
}

// The store file is outside input: damaged copies of a valid store open without a crash.
TEST_F(Registry, MutatedStoreFilesReadSafely) {
  ASSERT_TRUE(fRegistry->OpenKey(QStringLiteral("Software\\Brevane\\Vorn\\Items\\Item0"), true));
  fRegistry->WriteString(QStringLiteral("Name"), QStringLiteral("first"));
  fRegistry->WriteInteger(QStringLiteral("Size"), 3);
  const char bytes[] = {1, 2, 3, 4};
  fRegistry->WriteBinaryData(QStringLiteral("Data"), bytes, 4);
  QFile file(TRegistry::StoreFileName());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray original = file.readAll();
  file.close();

  QRandomGenerator random(11);
  for (int round = 0; round < 300; ++round) {
    QByteArray mutated = original;
    const int changes = 1 + int(random.bounded(8));
    for (int i = 0; i < changes; ++i) mutated[int(random.bounded(mutated.size()))] = char(random.bounded(256));
    if (round % 5 == 0) mutated.truncate(int(random.bounded(mutated.size())));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(mutated);
    file.close();

    TOwned<TRegistry> reader = MakeOwned<TRegistry>();
    if (reader->OpenKeyReadOnly(QStringLiteral("Software\\Brevane\\Vorn\\Items\\Item0"))) {
      for (const QString& name : {QStringLiteral("Name"), QStringLiteral("Size"), QStringLiteral("Data")}) {
        try {
          reader->GetDataSize(name);
          if (reader->GetDataType(name) == rdBinary) reader->ReadBinary(name);
          else if (reader->GetDataType(name) == rdInteger) reader->ReadInteger(name);
          else reader->ReadString(name);
        } catch (const ERegistryException&) {
        }
      }
    }
  }
}

}  // namespace
