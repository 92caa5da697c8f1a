#pragma once

// The frame of an AutoCAD 2000 (AC1015) DXF file around a stream of model-space entities: the header with
// its handle seed, the symbol tables, the model and paper space blocks and the root dictionary. Readers
// that go by the subclass markers (libdxfrw, ezdxf, AutoCAD) refuse an AC1015 entity without its handle,
// owner and markers, so every entity starts with them here.

#include <cstdio>
#include <ostream>
#include <string>

class DxfR2000Writer
{
public:
    explicit DxfR2000Writer(std::ostream& out) : m_out(out) {}

    // Everything up to the first entity; entities counts the handles the drawing will use.
    void begin(size_t entities)
    {
        m_next = kFirstEntity;
        m_out << "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n9\n$DWGCODEPAGE\n3\nANSI_1252\n9\n$"
                 "HANDSEED\n5\n"
              << hex(kFirstEntity + entities) << "\n0\nENDSEC\n0\nSECTION\n2\nCLASSES\n0\nENDSEC\n"
              << kTables << kBlocks << "0\nSECTION\n2\nENTITIES\n";
    }

    // The common part of the next entity: type, handle, owner (model space), the entity marker, layer 0
    // and the entity's own subclass marker. Its group codes follow.
    std::ostream& entity(const char* type, const char* subclass)
    {
        m_out << "0\n"
              << type << "\n5\n"
              << hex(m_next++) << "\n330\n"
              << kModelSpace << "\n100\nAcDbEntity\n8\n0\n100\n"
              << subclass << '\n';
        return m_out;
    }

    void end() { m_out << "0\nENDSEC\n" << kObjects << "0\nEOF\n"; }

private:
    static std::string hex(size_t value)
    {
        char text[24];
        std::snprintf(text, sizeof text, "%zX", value);
        return text;
    }

    // Handles below kFirstEntity belong to the tables, blocks and dictionaries.
    static constexpr size_t kFirstEntity = 0x100;
    static constexpr const char* kModelSpace = "1F";
    static constexpr const char* kTables =
        "0\nSECTION\n2\nTABLES\n"
        "0\nTABLE\n2\nVPORT\n5\n8\n330\n0\n100\nAcDbSymbolTable\n70\n1\n"
        "0\nVPORT\n5\n29\n330\n8\n100\nAcDbSymbolTableRecord\n100\nAcDbViewportTableRecord\n2\n*"
        "Active\n70\n0\n"
        "10\n0.0\n20\n0.0\n11\n1.0\n21\n1.0\n12\n0.0\n22\n0.0\n13\n0.0\n23\n0.0\n14\n10.0\n24\n10.0\n15\n10."
        "0\n"
        "25\n10.0\n16\n0.0\n26\n0.0\n36\n1.0\n17\n0.0\n27\n0.0\n37\n0.0\n40\n1000.0\n41\n1.34\n42\n50."
        "0\n43\n0.0\n"
        "44\n0.0\n50\n0.0\n51\n0.0\n71\n0\n72\n100\n73\n1\n74\n3\n75\n0\n76\n0\n77\n0\n78\n0\n"
        "0\nENDTAB\n"
        "0\nTABLE\n2\nLTYPE\n5\n5\n330\n0\n100\nAcDbSymbolTable\n70\n3\n"
        "0\nLTYPE\n5\n14\n330\n5\n100\nAcDbSymbolTableRecord\n100\nAcDbLinetypeTableRecord\n2\nByBlock\n70\n0"
        "\n"
        "3\n\n72\n65\n73\n0\n40\n0.0\n"
        "0\nLTYPE\n5\n15\n330\n5\n100\nAcDbSymbolTableRecord\n100\nAcDbLinetypeTableRecord\n2\nByLayer\n70\n0"
        "\n"
        "3\n\n72\n65\n73\n0\n40\n0.0\n"
        "0\nLTYPE\n5\n16\n330\n5\n100\nAcDbSymbolTableRecord\n100\nAcDbLinetypeTableRecord\n2\nContinuous\n"
        "70\n0\n3\nSolid line\n72\n65\n73\n0\n40\n0.0\n"
        "0\nENDTAB\n"
        "0\nTABLE\n2\nLAYER\n5\n2\n330\n0\n100\nAcDbSymbolTable\n70\n1\n"
        "0\nLAYER\n5\n10\n330\n2\n100\nAcDbSymbolTableRecord\n100\nAcDbLayerTableRecord\n2\n0\n70\n0\n62\n7\n"
        "6\nContinuous\n"
        "0\nENDTAB\n"
        "0\nTABLE\n2\nSTYLE\n5\n3\n330\n0\n100\nAcDbSymbolTable\n70\n1\n"
        "0\nSTYLE\n5\n11\n330\n3\n100\nAcDbSymbolTableRecord\n100\nAcDbTextStyleTableRecord\n2\nStandard\n70"
        "\n0\n"
        "40\n0.0\n41\n1.0\n50\n0.0\n71\n0\n42\n2.5\n3\ntxt\n4\n\n"
        "0\nENDTAB\n"
        "0\nTABLE\n2\nVIEW\n5\n6\n330\n0\n100\nAcDbSymbolTable\n70\n0\n0\nENDTAB\n"
        "0\nTABLE\n2\nUCS\n5\n7\n330\n0\n100\nAcDbSymbolTable\n70\n0\n0\nENDTAB\n"
        "0\nTABLE\n2\nAPPID\n5\n9\n330\n0\n100\nAcDbSymbolTable\n70\n1\n"
        "0\nAPPID\n5\n12\n330\n9\n100\nAcDbSymbolTableRecord\n100\nAcDbRegAppTableRecord\n2\nACAD\n70\n0\n"
        "0\nENDTAB\n"
        "0\nTABLE\n2\nDIMSTYLE\n5\nA\n330\n0\n100\nAcDbSymbolTable\n70\n1\n100\nAcDbDimStyleTable\n"
        "0\nDIMSTYLE\n105\n27\n330\nA\n100\nAcDbSymbolTableRecord\n100\nAcDbDimStyleTableRecord\n2\nStandard"
        "\n"
        "70\n0\n"
        "0\nENDTAB\n"
        "0\nTABLE\n2\nBLOCK_RECORD\n5\n1\n330\n0\n100\nAcDbSymbolTable\n70\n2\n"
        "0\nBLOCK_RECORD\n5\n1F\n330\n1\n100\nAcDbSymbolTableRecord\n100\nAcDbBlockTableRecord\n2\n*Model_"
        "Space\n"
        "0\nBLOCK_RECORD\n5\n1B\n330\n1\n100\nAcDbSymbolTableRecord\n100\nAcDbBlockTableRecord\n2\n*Paper_"
        "Space\n"
        "0\nENDTAB\n"
        "0\nENDSEC\n";
    static constexpr const char* kBlocks =
        "0\nSECTION\n2\nBLOCKS\n"
        "0\nBLOCK\n5\n20\n330\n1F\n100\nAcDbEntity\n8\n0\n100\nAcDbBlockBegin\n2\n*Model_Space\n70\n0\n"
        "10\n0.0\n20\n0.0\n30\n0.0\n3\n*Model_Space\n1\n\n"
        "0\nENDBLK\n5\n21\n330\n1F\n100\nAcDbEntity\n8\n0\n100\nAcDbBlockEnd\n"
        "0\nBLOCK\n5\n1C\n330\n1B\n100\nAcDbEntity\n67\n1\n8\n0\n100\nAcDbBlockBegin\n2\n*Paper_"
        "Space\n70\n0\n"
        "10\n0.0\n20\n0.0\n30\n0.0\n3\n*Paper_Space\n1\n\n"
        "0\nENDBLK\n5\n1D\n330\n1B\n100\nAcDbEntity\n67\n1\n8\n0\n100\nAcDbBlockEnd\n"
        "0\nENDSEC\n";
    static constexpr const char* kObjects =
        "0\nSECTION\n2\nOBJECTS\n"
        "0\nDICTIONARY\n5\nC\n330\n0\n100\nAcDbDictionary\n281\n1\n3\nACAD_GROUP\n350\nD\n"
        "0\nDICTIONARY\n5\nD\n330\nC\n100\nAcDbDictionary\n281\n1\n"
        "0\nENDSEC\n";

    std::ostream& m_out;
    size_t m_next = kFirstEntity;
};
