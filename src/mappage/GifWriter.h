#pragma once
// GIF output (Qt reads GIF but cannot write it).

#include <QImage>
#include <QString>

#include <optional>

// Writes the image as a single-frame GIF89a file, replacing an existing file
// only once the new one is complete. Pixels of the transparent colour (alpha
// ignored) become the one transparent palette entry. Images with more than 256
// colours are reduced to a fixed 6x6x6 colour cube; the transparent colour is
// always kept exactly.
bool WriteGif(const QImage &image, const QString &fileName, std::optional<QRgb> transparent,
              QString *error = nullptr);
