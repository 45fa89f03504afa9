#include "platform/physics/PhysicsWorld.h"

#include "platform/physics/PhysicsScene.h"

PhysicsWorld::PhysicsWorld() : m_scene(std::make_unique<PhysicsScene>(*this)) {}

PhysicsWorld::~PhysicsWorld() = default;
