#pragma once
// The program's windows exist once each, created at start-up and living until it ends.

class TAuftragMain;
class TAboutBox;
class TStart;

extern TAuftragMain *AuftragMain;
extern TAboutBox *AboutBox;
extern TStart *Start;

// Creates the windows, the data module among them, in their fixed order; later windows may
// refer to earlier ones while they are created, never the other way round.
void CreateWindows();
void DestroyWindows();
