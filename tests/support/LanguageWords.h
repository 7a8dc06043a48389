// Makes the given words the current language's only words, so that texts tell their roles
// apart.
#pragma once

#include "Rtl.Streams.h"
#include "XCore.Strings.h"
#include "XMorel.Lg.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <gtest/gtest.h>

namespace TestWords {

inline void LoadWords(const QList<QPair<uint32_t, QString>>& Words) {
  QByteArray text;
  for (const auto& [id, word] : Words)
    text += QByteArray::number(id, 16).rightJustified(8, '0').toUpper() + "=" +
            XCore::Strings::xStr::BytesToDigits(word.toUtf8(), 36).toLatin1() + "\r\n";
  XMorel::Lg::CurrentLg->Clear();
  Rtl::TOwned<Rtl::TBytesStream> stream = Rtl::MakeOwned<Rtl::TBytesStream>(text);
  ASSERT_TRUE(XMorel::Lg::CurrentLg->LoadWords(stream.get(), true));
}

}  // namespace TestWords
