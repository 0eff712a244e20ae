#pragma once
// A model's colour as a style sheet writes it.

#include <QString>

#include "ui/controls.hpp"

namespace ravelin::qt {

inline QString color_css(const ui::Color& c) {
    return QString("rgb(%1,%2,%3)").arg(c.r).arg(c.g).arg(c.b);
}

}  // namespace ravelin::qt
