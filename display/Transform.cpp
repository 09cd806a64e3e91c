/*
 * Forwards each read and write straight to the owning display object and keeps no copy, so the
 * owner must outlive this view.
 */
#include "display/Transform.h"

#include "display/DisplayObject.h"

namespace display {

ColorTransform Transform::colorTransform() const { return owner_->colorTransformRef(); }

void Transform::setColorTransform(const ColorTransform& ct) const { owner_->setColorTransform(ct); }

Matrix Transform::matrix() const { return owner_->localMatrix(); }

void Transform::setMatrix(const Matrix& m) const { owner_->setLocalMatrix(m); }

}  // namespace display
