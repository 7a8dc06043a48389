// Small filing utilities: duration texts, stream and string-file texts in the
// ANSI code page, option sets.
#pragma once

#include <QString>
#include <cstdint>
#include <initializer_list>

namespace Rtl {
class TStream;
}

namespace XCore::Filer {

// "H hours M minutes" from an hour on (hours above 24 show as 0 and 0), else "M minutes S seconds".
QString FormatDuration(const QString& HoursWord, const QString& MinutesWord, const QString& SecondsWord,
                       int64_t Seconds);
// Count bytes from the stream's position (0: none, -1: the rest) as ANSI text; any
// failure gives an empty text.
void ReadStreamText(Rtl::TStream* Stream, int64_t Count, QString& Text);
// Create (empty) the file, exclusive, and write the text in the ANSI code page; raises
// when the file cannot be created.
void SaveStringToFile(const QString& FileName, const QString& Text);
// The whole file as ANSI text (others may read it meanwhile); raises when it cannot open.
void LoadStringFromFile(const QString& FileName, QString& Text);
bool TextToBool(const QString& Text);
QString FormatSizeWxH(int32_t W, int32_t H);
// First, last, second, second-to-last ... and back.
QString InterleaveEnds(const QString& Text);
QString DeinterleaveEnds(const QString& Text);
void ChangeOptionSet(uint32_t& Set, std::initializer_list<int> Elements, bool Include);
bool HasOption5(uint32_t Set);

}  // namespace XCore::Filer
