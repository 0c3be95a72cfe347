// Every message the engine sends. A message's name is also the name of the script method that receives it.
#pragma once

#include "Objects/Messages/MessageDefinition.h"

namespace Messages
{
inline const MessageDefinition kOnTriggerEnter("OnTriggerEnter", MessageOptions::ToScripts,
                                               ObjectParameter(ClassID::Collider));
inline const MessageDefinition kOnTriggerExit("OnTriggerExit", MessageOptions::ToScripts,
                                              ObjectParameter(ClassID::Collider));
inline const MessageDefinition kOnTriggerStay("OnTriggerStay", MessageOptions::ToScripts,
                                              ObjectParameter(ClassID::Collider));
inline const MessageDefinition kOnCollisionEnter("OnCollisionEnter", MessageOptions::ToScripts,
                                                 MessageParameter::Collision);
inline const MessageDefinition kOnCollisionExit("OnCollisionExit", MessageOptions::ToScripts,
                                                MessageParameter::Collision);
inline const MessageDefinition kOnCollisionStay("OnCollisionStay", MessageOptions::ToScripts,
                                                MessageParameter::Collision);
inline const MessageDefinition kOnCollision2DEnter("OnCollision2DEnter", MessageOptions::ToScripts,
                                                   MessageParameter::Collision2D);
inline const MessageDefinition kOnCollision2DExit("OnCollision2DExit", MessageOptions::ToScripts,
                                                  MessageParameter::Collision2D);
inline const MessageDefinition kOnCollision2DStay("OnCollision2DStay", MessageOptions::ToScripts,
                                                  MessageParameter::Collision2D);
inline const MessageDefinition kOnJointBreak("OnJointBreak", MessageOptions::ToScripts, MessageParameter::Float);
inline const MessageDefinition kOnTransformChanged("OnTransformChanged", MessageOptions::NativeOnly,
                                                   MessageParameter::Integer);
inline const MessageDefinition kOnParticleCollision("OnParticleCollision", MessageOptions::ToScripts,
                                                    ObjectParameter(ClassID::GameObject));
inline const MessageDefinition kOnDidModifyMeshValidity("OnDidModifyMeshValidity", MessageOptions::NativeOnly);
inline const MessageDefinition kOnDidModifyMeshDelete("OnDidModifyMeshDelete", MessageOptions::NativeOnly);
inline const MessageDefinition kOnDidModifyMeshBounds("OnDidModifyMeshBounds", MessageOptions::NativeOnly);
inline const MessageDefinition kOnDidModifyMesh("OnDidModifyMesh", MessageOptions::NativeOnly);
inline const MessageDefinition kOnDidModifyMeshBlendShapeCount("OnDidModifyMeshBlendShapeCount",
                                                               MessageOptions::NativeOnly);
inline const MessageDefinition kOnLayersChanged("OnLayersChanged", MessageOptions::NativeOnly);
inline const MessageDefinition kOnDestroyedComponent("OnDestroyedComponent", MessageOptions::KeptOutOfTable);
inline const MessageDefinition kOnDidAddComponent("OnDidAddComponent", MessageOptions::NativeOnly,
                                                  ObjectParameter(ClassID::Component));
inline const MessageDefinition kOnBecameVisible("OnBecameVisible", MessageOptions::ToScripts);
inline const MessageDefinition kOnBecameInvisible("OnBecameInvisible", MessageOptions::ToScripts);
inline const MessageDefinition kOnWillRenderObject("OnWillRenderObject", MessageOptions::ToEnabledScripts);
inline const MessageDefinition kOnPreCull("OnPreCull", MessageOptions::ToEnabledScripts);
inline const MessageDefinition kOnPostRender("OnPostRender", MessageOptions::ToEnabledScripts);
inline const MessageDefinition kOnPreRender("OnPreRender", MessageOptions::ToEnabledScripts);
inline const MessageDefinition kOnControllerColliderHit("OnControllerColliderHit", MessageOptions::ToScripts,
                                                        MessageParameter::ManagedObject);
inline const MessageDefinition kOnAnimatorMove("OnAnimatorMove", MessageOptions::ToEnabledScripts);
inline const MessageDefinition kOnAnimatorMoveBuiltin("OnAnimatorMoveBuiltin", MessageOptions::NativeOnly,
                                                      MessageParameter::RootMotion);
inline const MessageDefinition kOnAnimatorIK("OnAnimatorIK", MessageOptions::ToEnabledScripts,
                                             MessageParameter::Integer);
inline const MessageDefinition kForceRecreateCollider("ForceRecreateCollider", MessageOptions::NativeOnly);
inline const MessageDefinition kShiftLightmapIndex("ShiftLightmapIndex", MessageOptions::ToScripts,
                                                   MessageParameter::Integer);
inline const MessageDefinition kOnServerInitialized("OnServerInitialized", MessageOptions::ToScripts,
                                                    MessageParameter::Integer, "NetworkPlayer");
inline const MessageDefinition kOnPlayerConnected("OnPlayerConnected", MessageOptions::ToScripts,
                                                  MessageParameter::Integer, "NetworkPlayer");
inline const MessageDefinition kOnConnectedToServer("OnConnectedToServer", MessageOptions::ToScripts);
inline const MessageDefinition kOnPlayerDisconnected("OnPlayerDisconnected", MessageOptions::ToScripts,
                                                     MessageParameter::Integer, "NetworkPlayer");
inline const MessageDefinition kOnDisconnectedFromServer("OnDisconnectedFromServer", MessageOptions::ToScripts,
                                                         MessageParameter::Integer, "NetworkDisconnection");
inline const MessageDefinition kOnFailedToConnect("OnFailedToConnect", MessageOptions::ToScripts,
                                                  MessageParameter::Integer, "NetworkConnectionError");
inline const MessageDefinition kOnFailedToConnectToMasterServer("OnFailedToConnectToMasterServer",
                                                                MessageOptions::ToScripts, MessageParameter::Integer,
                                                                "NetworkConnectionError");
inline const MessageDefinition kOnDisconnectedFromMasterServer("OnDisconnectedFromMasterServer",
                                                               MessageOptions::ToScripts, MessageParameter::Integer,
                                                               "NetworkDisconnection");
inline const MessageDefinition kOnMasterServerEvent("OnMasterServerEvent", MessageOptions::ToScripts,
                                                    MessageParameter::Integer, "MasterServerEvent");
inline const MessageDefinition kOnLevelWasLoaded("OnLevelWasLoaded", MessageOptions::ToScripts,
                                                 MessageParameter::Integer);
inline const MessageDefinition kOnApplicationPause("OnApplicationPause", MessageOptions::ToScripts,
                                                   MessageParameter::Boolean);
inline const MessageDefinition kOnApplicationFocus("OnApplicationFocus", MessageOptions::ToScripts,
                                                   MessageParameter::Boolean);
inline const MessageDefinition kOnApplicationQuit("OnApplicationQuit", MessageOptions::ToScripts);
inline const MessageDefinition kOnTerrainChanged("OnTerrainChanged", MessageOptions::ToScripts,
                                                 MessageParameter::Integer, "TerrainChangedFlags");
inline const MessageDefinition kSetLightmapIndex("SetLightmapIndex", MessageOptions::ToScripts,
                                                 MessageParameter::Integer);
inline const MessageDefinition kOnDidModifyAnimatorController("OnDidModifyAnimatorController",
                                                              MessageOptions::NativeOnly);
inline const MessageDefinition kOnDidModifyMotion("OnDidModifyMotion", MessageOptions::NativeOnly);
inline const MessageDefinition kOnDidVelocityChange("OnDidVelocityChange", MessageOptions::OnlyWhenEnabled,
                                                    MessageParameter::Vector3);
inline const MessageDefinition kOnDidModifyAvatar("OnDidModifyAvatar", MessageOptions::NativeOnly);
} // namespace Messages
