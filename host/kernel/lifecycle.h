// The host's life in a process: started on a root, ended, and started again.
//
// Everything the host keeps for a process (the root, the settings read from
// it, the user-locale and profile connections, derived locale data, armed
// faults, the drives laid out) belongs to one life. After hostEnd the next
// host call, or hostStart, begins as a fresh process would, on whatever root
// it is given then.
#pragma once

#include <string>

// Starts the host on root, created with its default settings when new.
// An empty root means the environment's ($TAVERIN_HOST, else
// $XDG_DATA_HOME/taverin, else ~/.local/share/taverin). A host still
// running is ended first. Without hostStart the first host call starts it
// on the environment's root.
void hostStart(const std::string& root = {});

// Ends the host's life: closes the databases (what was not committed is
// lost, as at the end of a process), forgets the root, the settings, the
// caches and the armed faults. Harmless when the host is not running.
void hostEnd();

// True between the start (explicit or by first use) and hostEnd.
bool hostRunning();

// A layer's own release at the end of each life. Layers register once, at
// static initialisation; releases run in the reverse order of registration.
// Returns true, so that a registration can initialise a constant.
bool hostAtEnd(void (*release)());
