// Cards as users bring them, made as files: formatted exFAT, NTFS or ext4 by the file system's
// own tool, or holding no file system, with photos on them. No loop device and no mount: the
// tools write into the image files.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>

namespace UserMachine {

enum class TCardFormat { exFAT, NTFS, ext4, None };

const char* FormatName(TCardFormat Format);

// The tool that Format needs and this machine lacks; empty when none is missing.
QString MissingCardTool(TCardFormat Format);

// A card of Bytes (a multiple of 1 MiB) labelled CARD64 in Image, holding Photos. NTFS and ext4
// get them as files from their tools (ntfscp, mkfs.ext4 -d). exFAT, into which no tool writes
// without mounting, and a card without a file system hold them where a camera left them on a
// card used for a while: whole, each at a MiB boundary (a cluster boundary of the formatted
// card), spread over the card from its first fifth on. False with Error when a tool failed.
bool MakeCard(const QString& Image, TCardFormat Format, int64_t Bytes, const QList<QByteArray>& Photos, QString& Error);

}  // namespace UserMachine
