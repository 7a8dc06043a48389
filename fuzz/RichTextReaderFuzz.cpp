// libFuzzer target for the RTF reader: any bytes give a document or the error, and the
// document read can be written again. Run by hand on a corpus folder of its own (libFuzzer
// adds its finds to it), seeded from tests/fixtures/rtf:
//   build-fuzz/fuzz/rich_text_reader_fuzz -max_total_time=600 /tmp/corpus
#include "Rtl.RichTextReader.h"
#include "Rtl.RichTextWriter.h"

#include <QGuiApplication>
#include <QTextDocument>

#include <cstddef>
#include <cstdint>

// Fontconfig keeps its configuration for the life of the process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // Never destroyed: at exit it would end after the thread storage of its font caches,
  // which would then be reported as leaks.
  static QGuiApplication* application = new QGuiApplication(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  QByteArray rtf(reinterpret_cast<const char*>(Data), qsizetype(Size));
  QTextDocument document;
  if (Rtl::ReadRichText(rtf, document)) Rtl::WriteRichText(document);
  return 0;
}
