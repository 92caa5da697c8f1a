/*
 * Carries pictures between Qt and OpenCV, choosing by pixel format or matrix type. QImageToMat
 * wraps the picture's buffer where the byte layouts agree and converts only RGB888. MatToQImage
 * leads back, and a type without a counterpart gives an empty result.
 */
#include "raster/QImageToMat.h"

#include <QDebug>
#include <QVector>

#include <opencv2/imgproc.hpp>

#include <cstring>

cv::Mat QImageToMat(const QImage& image)
{
    // The matrix lies over the picture's buffer by contract; constBits keeps the picture from detaching.
    auto* pixels = const_cast<uchar*>(image.constBits());
    // Rows are padded to four bytes: an indexed picture 5 pixels wide steps 8 bytes, not 5.
    const size_t stride = size_t(image.bytesPerLine());
    switch (image.format()) {
    case QImage::Format_Indexed8:
        return cv::Mat(image.height(), image.width(), CV_8UC1, pixels, stride);
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        return cv::Mat(image.height(), image.width(), CV_8UC4, pixels, stride);
    case QImage::Format_RGB888: {
        // The channel swap goes into a matrix of its own: the caller's picture stays as it was.
        const cv::Mat shared(image.height(), image.width(), CV_8UC3, pixels, stride);
        cv::Mat result;
        // Swapping the first and third channel is the same both ways, so this turns red-first into
        // blue-first.
        cv::cvtColor(shared, result, cv::COLOR_BGR2RGB);
        return result;
    }
    default:
        return cv::Mat();
    }
}

namespace {

QImage grayImage(const cv::Mat& mat)
{
    QImage image(mat.cols, mat.rows, QImage::Format_Indexed8);
    QVector<QRgb> table(256);
    for (int i = 0; i < 256; ++i)
        table[i] = qRgb(i, i, i);
    image.setColorTable(table);
    // Row by row, since the matrix and the picture may pad their rows differently.
    for (int y = 0; y < mat.rows; ++y)
        std::memcpy(image.scanLine(y), mat.ptr(y), size_t(mat.cols));
    return image;
}

} // namespace

QImage MatToQImage(const cv::Mat& mat)
{
    switch (mat.type()) {
    case CV_8UC1:
        return grayImage(mat);
    case CV_8UC3:
        return QImage(mat.data, mat.cols, mat.rows, int(mat.step), QImage::Format_RGB888).rgbSwapped();
    case CV_8UC4:
        // The wrapper borrows the matrix's memory; copy() lets the result outlive it.
        return QImage(mat.data, mat.cols, mat.rows, int(mat.step), QImage::Format_ARGB32).copy();
    default:
        qDebug() << "ERROR: Mat could not be converted to QImage.";
        return QImage();
    }
}
