/*
 * Hands each image setting to the visitor after Graphic's own fields, calling Graphic::Visit
 * directly instead of Image's version.
 */
#include "foundation/UIImage.h"

#include "platform/core/FieldVisitor.h"

void UIImage::Visit(engine::FieldVisitor& v) {
  Graphic::Visit(v);
  v.Field("sprite", sprite);
  v.Enum("imageType", type);
  v.Enum("fillMethod", fillMethod);
  v.Field("fillAmount", fillAmount);
  v.Field("fillOrigin", fillOrigin);
  v.Field("fillClockwise", fillClockwise);
  v.Field("preserveAspect", preserveAspect);
}
