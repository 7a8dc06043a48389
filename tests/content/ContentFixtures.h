// Small shared pieces of the content tests: the hand-written fixture files and encoded
// pictures made by the imaging library.
#pragma once

#include <QByteArray>
#include <QString>

namespace XToc::Classes {
class TXTocCollection;
}

namespace ContentFixtures {

// The bytes of tests/fixtures/content/Name.
QByteArray FixtureBytes(const QString& Name);
// A W x H PNG with a colour pattern.
QByteArray PngBytes(int W, int H);
// A server's "toc" reply carrying the entries, each as the bytes of its entry file.
QByteArray TocReply(XToc::Classes::TXTocCollection* Entries);

}  // namespace ContentFixtures
