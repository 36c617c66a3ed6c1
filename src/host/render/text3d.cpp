/*
 * Registers the label's text, colour, style and largest size as fields by name.
 */
#include "host/render/text3d.h"

namespace host {

void Text3D::Describe(TypeBuilder<Text3D>& t) {
    t.Field("text", &Text3D::text);
    t.Field("color", &Text3D::color);
    t.Field("fontStyle", &Text3D::fontStyle);
    t.Field("fontSizeMax", &Text3D::fontSizeMax);
}

}  // namespace host
