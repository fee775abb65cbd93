#pragma once
// A header of the fixture target that only second.cpp includes: first.cpp's
// own FoldText clashes with it once both share a batch.
#include <QString>

QString FoldText(QString text);
namespace fixture {
int kWidth = 3; // another namespace: no clash with first.cpp's kWidth
}
