#pragma once

#include "HarlLibExport.h"

#include <QImage>

#include <opencv2/core/mat.hpp>

// A matrix over the picture's own pixels (no copy: writes through it change the picture, and it is valid
// only while the picture lives unchanged): CV_8UC4 (blue, green, red, alpha) for the 32-bit formats,
// CV_8UC1 for 8-bit indexed pictures. RGB888 gives a CV_8UC3 matrix of its own in blue-green-red order.
// Any other format gives an empty matrix.
HARLLIB_EXPORT cv::Mat QImageToMat(const QImage& image);

// A picture of its own from a CV_8UC1 (grey, indexed), CV_8UC3 (blue-green-red) or CV_8UC4 matrix; a null
// picture for any other type.
HARLLIB_EXPORT QImage MatToQImage(const cv::Mat& mat);
