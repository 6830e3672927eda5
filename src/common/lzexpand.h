#pragma once
// Expander of the old "SZDD" LZ-compressed file format (LZSS with a 4096-byte window).

#include <QByteArray>
#include <optional>

bool IsLzCompressed(const QByteArray &data);
// The expanded data, or nothing when the data is damaged.
std::optional<QByteArray> LzExpand(const QByteArray &data);
