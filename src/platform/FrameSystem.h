#pragma once

// A backend that takes part in the frame loop, registered with Runtime::AddSystem. The runtime calls
// these in its fixed frame order, on the main thread:
//   BeginFrame    after input is sampled, before physics (deliver finished downloads, ad callbacks)
//   PhysicsStep   once per fixed physics tick, after every component's OnPhysicsStep (step the world,
//                 then report trigger and contact events)
//   EndFrame      after OnLateFrame, before the overlay pass (advance audio, draw the world)
// A system must not add or remove systems from inside these calls.
class FrameSystem {
public:
    virtual ~FrameSystem() = default;
    virtual void BeginFrame(double /*realTime*/) {}
    virtual void PhysicsStep(float /*step*/) {}
    virtual void EndFrame(float /*frameStep*/) {}
};
