// Object text: the readable form of the binary component form, one property a line,
// beginning with "object":
//
//   object Form1: TForm1
//     Caption = 'It''s'#13#10'two lines'
//     Options = [opA, opB]
//     Font.Size = 10
//     Ratio = 1.5
//     Items = <
//       item
//         Name = 'First'
//       end>
//     Data = {
//       0A0B0C}
//     OnClick = Button1Click
//     object Button1: TButton
//     end
//   end
//
// Strings are quoted runs of printable ASCII with doubled quotes, other characters as #n
// (decimal code units); lines end with CR LF and indent by two blanks a level; binary data
// is hexadecimal, 32 bytes a line. The text is in the ANSI code page.
#pragma once

#include <QByteArray>

namespace Rtl {

class TStream;

// Both raise EReadError for a damaged binary form and EParserError (with the line number)
// for text that is not object text.
QByteArray ObjectBinaryToText(const QByteArray& Binary);
QByteArray ObjectTextToBinary(const QByteArray& Text);
// The same from Input's position to its end, appended to Output.
void ObjectBinaryToText(TStream* Input, TStream* Output);
void ObjectTextToBinary(TStream* Input, TStream* Output);

}  // namespace Rtl
