#pragma once

#include <QString>

// Writes small one-page PDFs with MuPDF for the reader tests.
struct PdfTestPage
{
    QByteArray content;
    float mediaBox[4] = {0, 0, 600, 800};
    int rotate = 0;
    QByteArray cadInfo; // stored under the page's /PieceInfo when not empty
    bool withFont = true;
};

// Writes the pages to path; with a user password the file is encrypted. False when MuPDF fails.
bool writeTestPdf(const QString& path, const QList<PdfTestPage>& pages, const char* userPassword = nullptr);
