#pragma once
// Opens the privacy-policy page in the browser.

#include "ui/ui_button.h"

class MzPrivacyPolicyButton : public MzUIButton {};
