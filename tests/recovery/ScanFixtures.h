// Shared pieces of the scan-format tests: fixture files, a search over bytes, and the format
// that a signature hit at an offset stands for.
#pragma once

#include "../support/CountingStream.h"
#include "Rtl.TypInfo.h"
#include "XCore.Search.h"
#include "XCore.Workers.h"
#include "XKest.Work.P.h"

#include <QByteArray>
#include <QFile>
#include <QString>

namespace ScanTest {

inline QByteArray Fixture(const QString& Name) {
  QFile file(QStringLiteral(BREVANE_FIXTURES "/scan/") + Name);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

using TestStreams::TCountingStream;

// A search over bytes with its own worker.
struct TScan {
  explicit TScan(const QByteArray& Bytes)
      : Worker(Rtl::New<XCore::Workers::TXCustomWorker>()),
        Stream(Rtl::New<TCountingStream>(Bytes)),
        Search(Rtl::New<XCore::Search::TXSearch>(nullptr)) {
    Search->Worker = Worker.get();
    Search->Stream = Stream.get();
  }
  ~TScan() { Search.reset(); }

  // The format object of the first signature hit at or after From, and the hit's offset.
  Rtl::TOwned<XKest::Work::P::TXKestScanFormat> FormatOfHit(int64_t& Offset, int64_t From = 0) {
    XCore::Strings::TXByteStrings signatures;
    XKest::Work::P::TXSignatureTable table;
    XKest::Work::P::ScanSignatures(XKest::Work::P::AllScanFormats(), signatures, table);
    int index = -1;
    Offset = Search->Search(signatures, index, From, XCore::Search::NoStop, 0, 512);
    if (Offset < 0) return {};
    const int group = XKest::Work::P::SignatureGroupOfIndex(table, index);
    const auto* formatClass = XKest::Work::P::ScanFormatClass(XKest::Work::P::ScanFormatOfGroup(group));
    return Rtl::TOwned<XKest::Work::P::TXKestScanFormat>(formatClass->Create(*formatClass));
  }

  Rtl::TOwned<XCore::Workers::TXCustomWorker> Worker;
  Rtl::TOwned<TCountingStream> Stream;
  Rtl::TOwned<XCore::Search::TXSearch> Search;
};

// A format object of a class.
inline Rtl::TOwned<XKest::Work::P::TXKestScanFormat> MakeFormat(const XKest::Work::P::TXKestScanFormatClass& Class) {
  return Rtl::TOwned<XKest::Work::P::TXKestScanFormat>(Class.Create(Class));
}

}  // namespace ScanTest
