using System;
using NUnit.Framework;
using VeltoEngine.Testing;

namespace VeltoEngine.Tests
{
public class NotificationServicesTests
{
    [TearDown]
    public void ForgetTheDevice()
    {
        NotificationServices.ClearRemoteNotifications();
    }

    [Test]
    public void TheDeviceTokenIsNullUntilTheDeviceDeliversOneAfterARegistration()
    {
        Notifications.UseDevice(true);
        NotificationServices.RegisterForRemoteNotificationTypes(RemoteNotificationType.Badge |
                                                                RemoteNotificationType.Sound |
                                                                RemoteNotificationType.Alert);
        Assert.IsNull(NotificationServices.deviceToken);

        Notifications.Arrive(Notifications.DeviceToken, new byte[] { 0x0A, 0xFF, 0x00, 0x7E });
        CollectionAssert.AreEqual(new byte[] { 0x0A, 0xFF, 0x00, 0x7E }, NotificationServices.deviceToken);
        NotificationServices.deviceToken[0] = 1;
        Assert.AreEqual(0x0A, NotificationServices.deviceToken[0], "each read is a copy");

        NotificationServices.RegisterForRemoteNotificationTypes(RemoteNotificationType.Alert);
        Assert.IsNull(NotificationServices.deviceToken, "a new registration forgets the old token");
    }

    [Test]
    public void WithoutAPushServiceARegistrationFailsAndNoTokenComes()
    {
        Notifications.UseDevice(false);
        NotificationServices.RegisterForRemoteNotificationTypes(RemoteNotificationType.Alert);
        Notifications.DeliverDeviceEvents();

        Assert.IsNull(NotificationServices.deviceToken);
        Assert.IsNotNull(NotificationServices.registrationError);
        // A new registration forgets the failure of the last.
        Notifications.UseDevice(true);
        NotificationServices.RegisterForRemoteNotificationTypes(RemoteNotificationType.Alert);
        Assert.IsNull(NotificationServices.registrationError);
    }

    [Test]
    public void RemoteNotificationsAreKeptUntilScriptsClearThem()
    {
        Notifications.Arrive(Notifications.Remote, "{\"aps\": {\"alert\": {\"body\": \"A new song\"}}, \"id\": 3}");
        Notifications.Arrive(Notifications.Remote, "Plain text");
        Assert.AreEqual(2, Notifications.remoteCount);
        Assert.AreEqual("Plain text", Notifications.lastRemoteAlert);

        NotificationServices.ClearRemoteNotifications();
        Assert.AreEqual(0, Notifications.remoteCount);
    }

    [Test]
    public void APresentedNotificationSetsTheBadgeAndComesBackAsReceived()
    {
        Notifications.UseDevice(false);
        int received = Notifications.localCount;
        LocalNotification notification = new LocalNotification();
        notification.applicationIconBadgeNumber = 9;
        NotificationServices.PresentLocalNotificationNow(notification);
        Notifications.DeliverDeviceEvents();
        Assert.AreEqual(9, Notifications.badgeNumber);
        Assert.AreEqual(received + 1, Notifications.localCount);

        LocalNotification reset = new LocalNotification();
        reset.applicationIconBadgeNumber = -1;
        NotificationServices.PresentLocalNotificationNow(reset);
        Assert.AreEqual(0, Notifications.badgeNumber, "-1 clears the badge");
    }

    // Destroy lets go of the native notification and forgets it, so that a second Destroy, the finaliser's, does
    // nothing.
    [Test]
    public void ADestroyedNotificationForgetsItsNativeOneAndASecondDestroyIsHarmless()
    {
        System.Reflection.BindingFlags hidden =
            System.Reflection.BindingFlags.NonPublic | System.Reflection.BindingFlags.Instance;
        LocalNotification notification = new LocalNotification();
        System.Reflection.FieldInfo wrapper = typeof(LocalNotification).GetField("notificationWrapper", hidden);
        System.Reflection.MethodInfo destroy = typeof(LocalNotification).GetMethod("Destroy", hidden);
        Assert.AreNotEqual(IntPtr.Zero, wrapper.GetValue(notification));
        destroy.Invoke(notification, null);
        Assert.AreEqual(IntPtr.Zero, wrapper.GetValue(notification));
        destroy.Invoke(notification, null);
        notification.applicationIconBadgeNumber = 3;
        Assert.AreEqual(IntPtr.Zero, wrapper.GetValue(notification));
    }

    [Test]
    public void PresentingNullIsANullReference()
    {
        NullReferenceException refusal =
            Assert.Throws<NullReferenceException>(() => NotificationServices.PresentLocalNotificationNow(null));
        Assert.AreEqual("(null)", refusal.Message);
    }
}
}
