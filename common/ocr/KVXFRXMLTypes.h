#pragma once

// Kind of an OCR block; the keyword is the block's "blockType" in the OCR result.
enum KVXFRXMLBlockType : int
{
    fbtNone = -1,
    fbtText = 0,
    fbtTable = 1,
    fbtPicture = 2,
    fbtBarcode = 3,
    fbtSeparator = 4,
    fbtSeparatorsBox = 5,
    fbtCheckmark = 6,
    fbtGroupCheckmark = 7
};

class KVXFRXMLETender;
class KVXFRXMLPage;
class KVXFRXMLBlock;
class KVXFRXMLRow;
class KVXFRXMLCell;
class KVXFRXMLPar;
class KVXFRXMLLine;
class KVXFRXMLWord;
