// The engine's last word on a fatal signal: a fault, a bad instruction or an abort (the C library's heap checks end
// that way). It writes the signal and the native stack to standard error with nothing but system calls, since the
// heap and its lock may be what broke, then ends the process by the signal's default action, so that the crash shows
// in the exit status. The managed runtime turns faults in managed code into exceptions itself and hands faults in
// native code on to this report (see ScriptingRuntime.cpp).
#pragma once

// Takes over the fatal signals for the whole process. A handler that was there before (a sanitiser's) runs after
// the report in place of the default action. Call once, on the main thread, before other threads start.
void InstallCrashReport();
