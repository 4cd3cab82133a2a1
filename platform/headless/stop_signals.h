// SIGTERM, SIGINT and SIGHUP end the runner the way the end of its script
// does, at the next step of the program's clock: the trace is written whole,
// a recording gets its closing line and the other machine hears goodbye.
// Then the runner ends by the same signal, so that whoever sent it sees so.
#pragma once

namespace platform {

// From now on those signals are caught rather than ending the process; one
// that whoever started the runner ignores (nohup) stays ignored.
void catchStopSignals();
// The signal caught, 0 while none has come.
int caughtStopSignal();
// Unwinds the program (ProgramStop, by the host) once a signal has come.
void stopIfSignalled();
// Its name, "SIGTERM".
const char* stopSignalName(int signal);
// Ends the process by the caught signal, if one came.
void endByCaughtSignal();

}  // namespace platform
