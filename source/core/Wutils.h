// Window helpers of the core.
#pragma once

// Makes message_box show real Windows message boxes (with the warning beep).
void message_box_use_windows();
