#pragma once

// The smallest scale a layout is shown at: below it text is no longer
// readable, so a smaller space scrolls or letterboxes instead.
inline constexpr double kMinimumLayoutScale = 0.75;

// The dense pictures are drawn at this many pixels per layout pixel and lie
// beside the small ones with this mark before the extension (bg@4x.png).
inline constexpr int kDensePictureRatio = 4;
inline constexpr char kDensePictureMark[] = "@4x";

// A widget with this property set true places its own parts (in its resize
// event, from its own size): the layout scaler places the widget and leaves
// everything inside it alone.
inline constexpr char kPlacesItsPartsProperty[] = "placesItsParts";
