// A filer of a class prepared on an object, and the bytes it saves of it.
#pragma once

#include "Rtl.Streams.h"

#include <QByteArray>
#include <gtest/gtest.h>

namespace PreparedFilers {

template <class Filer>
Rtl::TOwned<Filer> PreparedFiler(Rtl::TObject* Obj) {
  Rtl::TOwned<Filer> filer = Rtl::MakeOwned<Filer>();
  filer->Prepare(Obj, 0, {});
  return filer;
}

template <class Filer>
QByteArray SavedWith(Rtl::TObject* Obj) {
  Rtl::TOwned<Rtl::TBytesStream> file = Rtl::MakeOwned<Rtl::TBytesStream>();
  EXPECT_TRUE(PreparedFiler<Filer>(Obj)->SaveToStream(file.get(), nullptr, false));
  return file->Bytes();
}

}  // namespace PreparedFilers
