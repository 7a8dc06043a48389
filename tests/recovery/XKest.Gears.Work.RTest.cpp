// The files of one restore: each found file under its own name or the next free numbered
// one, with a number of attempts that grows with the files, not with their square.
#include "XKest.Gears.Work.R.h"

#include "EngineFixture.h"
#include "Rtl.Streams.h"
#include "XKest.Classes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace XKest::Classes;
using EngineTest::WriteFile;
using XKest::Gears::Work::R::TXRestoreTargets;

TEST(RestoreTargets, ManyFilesOfOneNameTakeOneAttemptEachWithinARestore) {
  constexpr int Files = 1000;
  QTemporaryDir folder;
  const QString root = folder.path() + "/";
  ASSERT_TRUE(WriteFile(root + "IMG.JPG", "an earlier restore"));
  ASSERT_TRUE(WriteFile(root + "IMG2.JPG", "an earlier restore"));
  Rtl::TOwned<Rtl::TBytesStream> medium(Rtl::New<Rtl::TBytesStream>(QByteArray("0123456789")));
  Rtl::TOwned<TXKestFileCollection> items(Rtl::New<TXKestFileCollection>(nullptr));
  TXKestFileItem* item = items->Add();
  item->Name = QStringLiteral("IMG.JPG");
  item->Blocks().Add(2, 5);

  TXRestoreTargets restore(root);
  for (int i = 0; i < Files; ++i) ASSERT_TRUE(restore.Write(item, medium.get())) << i;
  // Once past each name already there, and once per file.
  EXPECT_EQ(restore.Attempts(), Files + 2);
  EXPECT_EQ(QDir(root).entryList(QDir::Files).size(), Files + 2);
  QFile last(root + QStringLiteral("IMG%1.JPG").arg(Files + 1));
  ASSERT_TRUE(last.open(QIODevice::ReadOnly));
  EXPECT_EQ(last.readAll(), QByteArray("23456"));

  // A file that appears meanwhile under the next number is still never written over.
  ASSERT_TRUE(WriteFile(root + QStringLiteral("IMG%1.JPG").arg(Files + 2), "another program's"));
  ASSERT_TRUE(restore.Write(item, medium.get()));
  EXPECT_EQ(restore.Attempts(), Files + 4);
  EXPECT_TRUE(QFile::exists(root + QStringLiteral("IMG%1.JPG").arg(Files + 3)));
}
