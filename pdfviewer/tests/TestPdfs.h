#pragma once

#include <QByteArray>
#include <QList>

// PDFs written with MuPDF for the tests: text in Helvetica (/F1), outlines, links, encryption.
namespace testpdf {

struct Page
{
    QByteArray content; // a content stream; /F1 is Helvetica
    double width = 595;
    double height = 842;
    int rotate = 0;
};

// A page showing text (Latin-1) at 24 points with its baseline at (x, y).
Page textPage(const QByteArray& text, double x = 100, double y = 700);

QByteArray makePdf(const QList<Page>& pages);

// Three pages; the outline and the links of page 0 are described in OutlineTest.cpp.
QByteArray makeOutlinePdf();

// One page of text, encrypted with AES-256 (empty user password: opens without one).
QByteArray makeEncryptedPdf(const char* userPassword, const char* ownerPassword, int permissions);

} // namespace testpdf
