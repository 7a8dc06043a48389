// Feeds arbitrary bytes to the form readers: as object text to the parser, as a binary form
// to the converter to text, and what the parser made back to it.
//
// Built only with -DFUZZ=ON and clang:
//   CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DFUZZ=ON
//   cmake --build build-fuzz --target object_text_fuzz
//   mkdir -p corpus && cp resources/tests/*.form corpus/ && build-fuzz/fuzz/object_text_fuzz corpus -max_len=65536
#include "Rtl.Exceptions.h"
#include "Rtl.ObjectText.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const QByteArray bytes(reinterpret_cast<const char*>(Data), qsizetype(Size));
  try {
    Rtl::ObjectBinaryToText(Rtl::ObjectTextToBinary(bytes));
  } catch (const Rtl::Exception&) {
  }
  try {
    Rtl::ObjectBinaryToText(bytes);
  } catch (const Rtl::Exception&) {
  }
  return 0;
}
