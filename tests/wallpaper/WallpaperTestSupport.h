// A temporary data folder that the "<data>" macro names while a test runs.
#pragma once

#include "Rtl.Streams.h"
#include "XCore.Registry.h"
#include "XCore.Strings.h"
#include "XMorel.App.h"
#include "XMorel.Lg.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <ostream>

// Readable texts in failure messages.
inline void PrintTo(const QString& Text, std::ostream* Out) { *Out << '"' << Text.toStdString() << '"'; }

namespace WallpaperTest {

// Makes Words the current language's only words, so that captions tell their texts apart.
inline void LoadWords(const QList<QPair<uint32_t, QString>>& Words) {
  QByteArray text;
  for (const auto& [id, word] : Words)
    text += QByteArray::number(id, 16).rightJustified(8, '0').toUpper() + "=" +
            XCore::Strings::xStr::BytesToDigits(word.toUtf8(), 36).toLatin1() + "\r\n";
  XMorel::Lg::CurrentLg->Clear();
  Rtl::TOwned<Rtl::TBytesStream> stream = Rtl::MakeOwned<Rtl::TBytesStream>(text);
  XMorel::Lg::CurrentLg->LoadWords(stream.get(), true);
}

class DataFolderTest : public testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(temp.isValid());
    previous = XMorel::App::BVApp()->DataFolder();
    data = temp.path() + u'/';
    XMorel::App::BVApp()->SetDataFolder(data);
  }
  void TearDown() override { XMorel::App::BVApp()->SetDataFolder(previous); }

  // Path below the data folder, its folder made.
  QString DataPath(const QString& Relative) {
    const QString path = data + Relative;
    QDir().mkpath(QFileInfo(path).path());
    return path;
  }
  void WriteFile(const QString& Relative, const QByteArray& Bytes) {
    QFile file(DataPath(Relative));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(Bytes);
  }

  QTemporaryDir temp;
  QString data;
  QString previous;
};

}  // namespace WallpaperTest
