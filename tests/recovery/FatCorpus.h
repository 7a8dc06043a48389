// FAT16 and FAT32 card images made by mkfs.fat and mtools: live files in folders, deleted
// files, a live and a deleted fragmented file, a deleted folder, and photos written into
// free space at aligned offsets (one at an unaligned offset).
#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QTemporaryDir>
#include <cstdint>

namespace FatCorpus {

// A small JPEG of noise, made by the JPEG encoder.
QByteArray MakeJpeg(int Width, int Height, uint32_t Seed);

// Runs the program with the corpus tools' environment, its standard output in Output; False
// (with Error) when it could not start or did not end with code 0.
bool RunProgram(const QString& Path, const QStringList& Arguments, QByteArray& Output, QString& Error);

// Whether mkfs.fat and mtools are at hand.
bool ToolsPresent();

struct TCorpus {
  // Builds the image in a temporary folder; False (with Error) when a tool failed.
  bool Build(int FatBits);

  QTemporaryDir Folder;
  QString Image;
  QString Error;
  int64_t ClusterBytes = 0;
  QMap<QString, QByteArray> Live;     // as the walk names them: "A.JPG"
  QMap<QString, QByteArray> Deleted;  // "!EL.JPG", and the lost folder's "!1.JPG", "!2.JPG"
  QMap<int64_t, QByteArray> Carved;   // medium offset -> bytes
  int64_t UnalignedOffset = 0;        // a photo that must not be found

private:
  bool Run(const QString& Tool, const QStringList& Arguments);
  bool Copy(const QString& Name, const QByteArray& Bytes, const QString& Target);
  void ResetNextFreeHint();
  bool WriteAt(int64_t Offset, const QByteArray& Bytes);
  int FatBits = 16;
};

// A FAT32 card of Megabytes (the space past the photos left empty) holding Photos small
// JPEGs, 500 to a folder as a camera numbers them, every tenth deleted again; False with
// Error when a tool failed.
bool MakePhotoCard(const QString& Image, int Photos, int Megabytes, QString& Error);

// A bare image of Bytes bytes made by the caller's tool (mkfs.fat -F 12, an MBR disk), with
// a photo written at Offset; False when the tool failed.
bool MakeImage(const QString& Name, const QStringList& MkfsArguments, int64_t Bytes, int64_t Offset,
               const QByteArray& Photo);

}  // namespace FatCorpus
