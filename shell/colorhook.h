#pragma once
// Installs the colouring of required controls: the controls of the active
// window bound to the checked dataset's fields turn light red when empty and
// get their own colour back at the next check.
void installRequiredFieldColouring();
