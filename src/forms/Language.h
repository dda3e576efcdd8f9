#pragma once

namespace forms {

// The program speaks one language. Its own texts are Chinese; this makes the toolkit's stock
// texts (the save dialog's buttons and labels, its replace question, the message box's OK)
// Chinese too, from Qt's own Simplified Chinese translations, and takes the process locale from
// the environment, so that the system's error texts are Chinese wherever the C library has
// them in the user's locale.
class Language
{
public:
    // Installs the translations once; later calls do nothing. Needs the application object.
    // Returns whether Qt's Chinese translations were found.
    static bool useChinese();
};

} // namespace forms
