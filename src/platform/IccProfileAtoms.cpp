/*
 * Names each screen's ICC property; screen 0 or less gets the bare name.
 */
#include "platform/IccProfileAtoms.h"

namespace IccProfileAtoms {

QByteArray NameOf(int screen)
{
    const QByteArray base("_ICC_PROFILE");
    return screen <= 0 ? base : base + '_' + QByteArray::number(screen);
}

} // namespace IccProfileAtoms
