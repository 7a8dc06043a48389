// Small shared pieces of the content tests: the hand-written fixture files and encoded
// pictures made by the imaging library.
#pragma once

#include <QByteArray>
#include <QString>

namespace ContentFixtures {

// The bytes of tests/fixtures/content/Name.
QByteArray FixtureBytes(const QString& Name);
// A W x H PNG with a colour pattern.
QByteArray PngBytes(int W, int H);

}  // namespace ContentFixtures
