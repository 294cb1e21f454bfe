#pragma once
// The outside DivX decoder reads three settings of the current user before
// it starts; the ones that would overlay its logo or deinterlace on its own
// are turned off, but only where the user's installation has them.

// Never fails: a missing key or value, or one of another type, is left alone.
void AdjustDivXDecoderSettings();
