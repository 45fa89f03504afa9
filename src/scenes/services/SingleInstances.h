#pragma once

class Runtime;

// Creates the managers that exist once per run and survive every scene change, in the scene being
// built. The splash scene calls it, so they all exist before the main menu opens (which calls them at its
// scene start). Each manager keeps the first of its kind and destroys later copies itself, so building
// the splash scene again leaves one of each.
void CreateSingleInstanceManagers(Runtime& runtime);
