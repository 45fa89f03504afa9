#pragma once

class Runtime;

// Creates the scene objects "MusicManager" and "SoundManager" with their audio sources, synthesised clips
// and managers. Called while building the first scene: the managers keep themselves across scenes, and a
// second call (the scene built again) makes copies that destroy themselves at creation.
void CreateAudioManagers(Runtime& runtime);
